// Compiled once per (layer, header) pair by the layer checks: it builds only
// when the header is visible from that layer.
#include VORNICK_PROBE_HEADER
