// Everything the logic needs of the machine apart from its windows' controls,
// in three ports split along their seams. An adapter may implement them in
// one object or in several.
#pragma once

#include "platform/files.h"
#include "platform/input.h"
#include "platform/window_system.h"
