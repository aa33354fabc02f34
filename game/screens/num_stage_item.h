#pragma once
// A level button that shows the level's number: the text takes the selected
// colour and the selection image shows while it is selected; a locked level's
// number is in the disabled colour and a tap on it does nothing.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"
#include "game/screens/stage_item.h"

namespace escape {

class Image;
class Text;

class NumStageItem : public StageItem, public IPointerClickHandler {
public:
    Ref<Text> m_NumTxt;
    Ref<Image> m_SelectedImg;
    Color m_NormaledColor = Color::White();
    Color m_SelectedColor = Color::White();
    Color m_DisableColor = Color::White();

    void InitData(const std::string& levelID, int levelNum, int lockType) override;
    // Only a change reapplies the look.
    void SetLockType(int value) override;
    void SetSelectType(int value) override;

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void applySelectLook();
    void applyLockLook();
    void setTextColor(const Color& color);
    void showSelectedImg(bool shown);
};

}  // namespace escape
