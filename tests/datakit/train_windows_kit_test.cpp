// The train windows' image sets in the kit, with the image counts the screens index into.
#include "datakit/kit.h"
#include "detail_windows/train_detail.h"
#include "detail_windows/train_windows_ids.h"
#include "engine/image_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

// Runs the three generators on the first call only and keeps their main pack for later calls. The
// names must equal the generators' own strings exactly; one that matched nothing would leave its
// files out, and imageCount() would then give -1 for them.
const std::map<std::string, kit::Bytes>& trainItems() {
    static const std::map<std::string, kit::Bytes> items = [] {
        kit::Output out;
        for (const kit::NamedGenerator& g : kit::generators())
            if (!std::strcmp(g.name, "train screen images") || !std::strcmp(g.name, "control images") ||
                !std::strcmp(g.name, "layouts"))
                g.generator(out);
        EXPECT_TRUE(out.errors().empty());
        return out.packs().at(kit::kMainPack);
    }();
    return items;
}

// Gives -1 when the pack has no such file and -2 when the file is there but does not parse, so a
// failed comparison tells which it was.
int imageCount(const std::string& name) {
    const auto it = trainItems().find(name);
    if (it == trainItems().end()) return -1;
    auto set = parseImageSet(it->second.data(), it->second.size(), nullptr);
    return set ? int(set->imageCount) : -2;
}

TEST(TrainWindowsKit, GaugesCabsAndButtonsHaveTheirImages) {
    for (int32_t kind = 0; kind < 3; ++kind) {
        const EngineKindLook& look = engineKindLook(kind);
        EXPECT_EQ(imageCount(look.cabs), 3) << kind;
        EXPECT_EQ(imageCount(look.sandGauge), kSandGaugeFrames) << kind;
        EXPECT_EQ(imageCount(look.oilGauge), kOilGaugeFrames) << kind;
        EXPECT_EQ(imageCount(look.throttleGauge), kThrottleGaugeFrames) << kind;
        EXPECT_EQ(imageCount(look.throttleDial), kThrottleDialFrames) << kind;
    }
    // Frames count from 0, so using frame 28 takes at least 29 images; more do no harm.
    EXPECT_GE(imageCount("trainbuy.imb"), 29) << "the car-class buttons' frames 25 to 28";
    EXPECT_GE(imageCount("trndbut.imb"), 16) << "frames 10 to 15";
    EXPECT_GE(imageCount("trainlst.imb"), 18) << "row backgrounds 2-5, the end 6, the sandbox pictures";
    EXPECT_GE(imageCount("tdmisc.imb"), 18);
    // Both error codes are negative, so this also fails for an absent or unreadable set.
    EXPECT_GT(imageCount("side11_8.imb"), 0);
    EXPECT_GT(imageCount("side15_1.imb"), 0);
    for (const char* layout : {kTrainBuyLayout, kTrainDetailLayout, kTrainListLayout})
        EXPECT_TRUE(trainItems().count(layout)) << layout;
}

} // namespace
