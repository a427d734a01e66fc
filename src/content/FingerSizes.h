#pragma once
// What a finger can hit on the display the app runs on, in canvas units: a control at least
// 48 dp square, 8 dp from the next. Templates grow their tablet sizes to these where the
// display's density asks for more (a phone); on a display that tells no density they stay.
namespace content::ui {

// `side`, or 48 dp (a little more, for the rounding of the window) where that is larger.
float FingerSide(float side);
// `gap`, or 8 dp where that is larger.
float FingerGap(float gap);

}  // namespace content::ui
