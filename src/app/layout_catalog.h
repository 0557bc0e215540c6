// The whole layout catalog: the toolkit's own layouts joined with the windows' parts, each of which
// lies beside the window that owns it. The program's start hands it to the control-text table; the
// data kit writes its layouts and texts from it.
#pragma once
#include "ui/layout_catalog.h"

#include <span>

std::span<const CatalogLayout> layoutCatalog();
