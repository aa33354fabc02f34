#pragma once
// One page of a level's answer; the pages of a level share its key.
#include <string>
#include <string_view>

#include "engine/json/json_codec.h"
#include "game/data/cfg_1group_mgr_template.h"
#include "game/data/lang_text.h"

namespace escape {

struct AnswerVo : ITabItemWith1Key<int> {
    int LevelID = 0;     // matches LevelVo::AnswerID
    std::string TipImg;  // the page's picture in the resource store
    LangTexts LangTxt;

    int GetKey1() const { return LevelID; }
    std::string GetLang(std::string_view lang) const { return PickLang(LangTxt, lang); }

    static constexpr auto JsonFields() {
        return json::Fields(json::Field("LevelID", &AnswerVo::LevelID), json::Field("TipImg", &AnswerVo::TipImg),
                            json::Field("LangTxt", &AnswerVo::LangTxt));
    }
};

class AnswerVoCfgMgr : public CCfg1GroupMgrTemplate<AnswerVoCfgMgr, int, AnswerVo> {};

}  // namespace escape
