#include "controls_fixture.h"
#include "ui/picture.h"

namespace {

using Pictures = ControlsTest;

TEST_F(Pictures, AZeroSizePictureHugsItsImageAndReFitsOnANewImage) {
    writeBlockImages({{30, 20}, {8, 12}});
    PictureRecord r;
    r.common = common(kPictureControl, 60, 40, 50, 0, 0);
    r.common.imageSetName = "ctl.imb";
    PictureControl* p = add(new PictureControl(&r));
    EXPECT_EQ(p->rec.width, 30);
    EXPECT_EQ(p->rec.height, 20);
    EXPECT_EQ(p->rec.x, 40);
    win.sendEvent(110, 60, 1, 0);
    EXPECT_EQ(p->image, 1);
    EXPECT_EQ(p->rec.width, 8);
    EXPECT_EQ(p->rec.height, 12);
    EXPECT_EQ(p->anchorX, 40);
}

} // namespace
