#pragma once
// The body lines of the information pop-ups and the car-type pop-up, built alike so a label and its
// value read the same in every box.
#include <string>

namespace popup_text {
std::string capitalised(std::string s);
// A figure with no decimals, grouped as the game prints numbers.
std::string whole(double v);
// A label as the line forms want it: their colon follows, so the text's own is left out.
std::string label(std::string s);
// A label on the left and its value on the right; the label's own colon is left out, the line's added.
std::string pair(const std::string& label, const std::string& value);
} // namespace popup_text
