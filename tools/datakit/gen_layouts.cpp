// Window layouts, written from the layout catalog: the same source as the program's
// control-text rows and the texts they name.
#include "app/layout_catalog.h"
#include "datakit/kit.h"

namespace kit {
namespace {

void writeLayouts(Output& out) {
    for (const CatalogLayout& layout : layoutCatalog())
        out.addPackItem(kMainPack, layout.name, writeWinLayout(catalogWinLayout(layout)));
}

} // namespace

KIT_GENERATOR("layouts", writeLayouts);

} // namespace kit
