#pragma once

#include <string>
#include <string_view>

namespace orvanta {

// A delay as the delay edits write it, held to 0..120 s and to the edit's six characters: whole
// milliseconds, with thousandths only where they are not zero and fit ("0.40", "1.125",
// "100.13"); "0.00" at zero.
std::string DelayText(double seconds);

// The delay edit's text once the focus leaves it, whatever came in. Text that the keys could have
// typed follows the delay exit rule ("," standing for the point as when typed: "1,5" gives "1.5").
// Pasted text that is a number in another form is written as a delay, held to the range:
//
//   " 2.5 " -> "2.50"   "1e2" -> "100.00"   "+3" -> "3.00"   "-5" -> "0.00"   "1e9" -> "120.00"
//
// and anything else gives "0.00", so the job never meets a delay the encoder cannot read.
std::string DelayLeaveText(std::string_view text);

}  // namespace orvanta
