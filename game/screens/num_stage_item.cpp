/*
 * Keeps a level button's text colour and selection image in step with its lock and selection
 * values. The setters ignore an unchanged value, while InitData paints regardless. Both looks
 * write the same colour and image, so whichever is applied last wins.
 */
#include "game/screens/num_stage_item.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace escape {

void NumStageItem::InitData(const std::string& levelID, int levelNum, int lockType) {
    m_levelID = levelID;
    if (Text* text = m_NumTxt.Get()) text->SetText(std::to_string(levelNum));
    m_lockType = lockType;
    // The lock look has to come second: with lockType 0 and nothing selected, the first call sets
    // m_NormaledColor and the second replaces it with m_DisableColor.
    applySelectLook();
    applyLockLook();
}

void NumStageItem::SetLockType(int value) {
    if (value == m_lockType) return;
    m_lockType = value;
    applyLockLook();
}

void NumStageItem::SetSelectType(int value) {
    if (value == m_selectType) return;
    m_selectType = value;
    applySelectLook();
}

void NumStageItem::OnPointerClick(PointerEventData&) {
    // The listener is tested too, as calling an empty std::function throws.
    if (m_lockType == 0 || !OnSelectedHanld) return;
    OnSelectedHanld(this);
}

void NumStageItem::applySelectLook() {
    const bool selected = m_selectType == 1;
    setTextColor(selected ? m_SelectedColor : m_NormaledColor);
    showSelectedImg(selected);
}

void NumStageItem::applyLockLook() {
    setTextColor(m_lockType == 0 ? m_DisableColor : m_NormaledColor);
    showSelectedImg(false);
}

void NumStageItem::setTextColor(const Color& color) {
    if (Text* text = m_NumTxt.Get()) {
        text->color = color;
        text->SetVerticesDirty();
    }
}

void NumStageItem::showSelectedImg(bool shown) {
    if (Image* image = m_SelectedImg.Get()) image->SetEnabled(shown);
}

}  // namespace escape
