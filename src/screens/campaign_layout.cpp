// The credits ("credits.win": one picture the pages scroll through) and the campaign screen
// ("CAMPAIGN.WIN": the background strip's two rows, the two scroll buttons and the chat text; its
// panels are made by the screen).
#include "screens/layout_parts.h"

#include "screens/campaign_ids.h"
#include "screens/credits_ids.h"
#include "screens/screen_frames_ids.h"
#include "ui/control.h"
#include "ui/win_fields.h"

// The layout tables keep one control to a line, laid out by hand.
// clang-format off
namespace {

namespace button = win_field::button;

constexpr const char* kButtons = "buttons.imb";
constexpr RecordField kButton[] = {{button::normalImage, 2, 0}, {button::pressedImage, 2, 1},
                                   {button::marginX, 2, 4}, {button::marginY, 2, 8}};

constexpr CatalogControl kCreditsControls[] = {
    {kPictureControl, kCreditsPage, 0, 0, 0, 0, 1024, 768, 0, {}, {}, nullptr, nullptr},
};

constexpr CatalogControl kCampaignControls[] = {
    {kPictureControl, kCampaignTopStrip, 0, 0, 0, 0, 1024, 384, kOptNoPress, {}, {}, nullptr, nullptr},
    {kPictureControl, kCampaignBottomStrip, 0, 0, 0, 384, 1024, 384, kOptNoPress, {}, {}, nullptr, nullptr},
    {kButtonControl, kCampaignScrollLeft, 1, 0, 8, 700, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, "<", kButton},
    {kButtonControl, kCampaignScrollRight, 1, 0, 896, 700, 0, 0, kOptNoPixelHitTest, {}, {}, kButtons, ">", kButton},
    {kTextControl, kScreenChatText, 1, 0, 60, 740, 900, 16, kOptNoPress, {}, {}, nullptr, " "},
};

constexpr CatalogLayout kLayouts[] = {
    {kCreditsLayout, 1024, 768, 0, 0, 1024, 768, 0, 0, kCreditsControls},
};

} // namespace

std::span<const CatalogLayout> creditsCatalog() {
    return kLayouts;
}

std::span<const CatalogControl> campaignScreenControls() {
    return kCampaignControls;
}
// clang-format on
