/*
 * Makes the canvas scale with the screen, and leaves the scaler untouched when there is no
 * director.
 */
#include "game/ui/rz_canvas_match.h"

#include "engine/ui/canvas_scaler.h"
#include "game/core/rz_director.h"

namespace escape {

void RZCanvasMatch::OnStart() {
    CanvasScaler* scaler = GetComponent<CanvasScaler>();
    RZDirector* director = RZDirector::SP();
    if (!scaler || !director) return;
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    // Without a configuration the scaler keeps its own reference resolution, but still takes the
    // director's match value.
    if (const RZEngineConfig* config = director->EngineConfig()) scaler->referenceResolution = config->ReferenceResolution();
    scaler->matchWidthOrHeight = director->MatchWidthOrHeight();
}

}  // namespace escape
