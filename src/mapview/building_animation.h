// The buildings whose pictures step with the animation counter, drawn again on the main view.
#pragma once

// Every building whose picture animates has its cells drawn again on the main view. Map drawing is held
// meanwhile, so the caller redraws the sections once afterwards and these requests cost nothing of
// their own.
void animateBuildings();
