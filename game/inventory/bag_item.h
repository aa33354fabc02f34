#pragma once
// One slot of the bag: the item's icon, its pile count and its record copy.
// It is the drag source of its ScrollRectDragComponent: a drag makes the
// item's visual under the item drag layer and takes one item out of the slot
// ("BagDragItem") until the drop decides.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/data/bag_item_vo.h"
#include "game/inventory/i_drag.h"

namespace escape {

class Image;
class Text;

class BagItem : public Component, public IDrag {
public:
    static constexpr const char* kDefaultDragItem = "DragItem";

    Ref<Image> m_Image;
    Ref<Text> m_NumTxt;
    BagItemVo m_Vo;
    int32_t m_PileNum = 0;

    // The record, its icon from the item atlas, a count of 1.
    void Init(const BagItemVo& vo);
    const BagItemVo& Vo() const { return m_Vo; }
    int32_t PileNum() const { return m_PileNum; }
    // Negative counts are 0; the label shows only counts above 1.
    void SetPileNum(int32_t value);

    virtual std::shared_ptr<DragDataInfo> StartDrag() override;
};

}  // namespace escape
