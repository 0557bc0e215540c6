// The pictures of buildings and train units on the map: the view's own cache of image sets, one per
// building row and art style, or car type, and rotation. A set is loaded the first time it is asked for
// in a rotation some view shows, and held until that rotation leaves every view (unless the keep-images
// option holds it), a new world replaces the old, or the view list is reset.
#pragma once
#include <cstdint>
#include <string>

struct Building;
struct ImageSet;

// Image set name of a building type row for an image level (rotation + 1); station rows carry the art
// style's letter as the sixth character. "bn" falls back to "bl" when the pack has no "bn" set.
std::string buildingImageName(int32_t row, int32_t artStyle, int32_t level, bool keepImages);

// The set of the building's row and art style for a view rotation; null while it is not held and no
// view shows the rotation, or when the pack has no such set.
ImageSet* buildingImageSet(const Building* building, int32_t rotation);
// The set of a car type ("cr<rotation + 1><code>.imb") on the same terms.
ImageSet* carImageSet(int32_t carType, int32_t rotation);

// Frees the rotation's sets; a later ask loads them afresh.
void releaseRecordPictures(int32_t rotation);
void releaseAllRecordPictures();
