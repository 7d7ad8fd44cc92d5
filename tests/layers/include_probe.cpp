// Compiled by each layer probe (cmake/layer_probes.cmake) against one layer's
// include root; the probe reads whether the header was found.
#include VORNICK_PROBE_HEADER
