#pragma once
// The answer panel (UI id 6): the level's answer, a page at a time, with the
// page buttons offered only where there is a page to go to.
#include <cstdint>
#include <vector>

#include "game/data/answer_vo.h"
#include "game/screens/answer_panel.h"
#include "game/ui/rz_ui_ctrl_template.h"

namespace escape {

class AnswerPanelCtrl : public RZUICtrlTemplate<AnswerPanel> {
public:
    explicit AnswerPanelCtrl(RZUIVo uivo) : RZUICtrlTemplate(std::move(uivo)) {}

    // The page shown, from 0; kept while the same view is hidden and shown again.
    int32_t m_page = 0;
    // The level's pages (the answer table's group, not owned); null when not shown.
    const std::vector<AnswerVo>* m_Lists = nullptr;

    void NextPage();
    void PrePage();

protected:
    void created() override;
    void showed() override;
    void destoryed() override;

private:
    void updatePageBtns();
    void updatePage();
};

}  // namespace escape
