// The layer shell's generated client code, which names an argument
// `namespace`: a keyword in C++.
#pragma once

#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
