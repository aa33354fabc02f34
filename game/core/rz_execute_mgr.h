#pragma once
// Deferred execution: a handler per small integer tag that runs at most once
// per frame however often it is asked for, in a sweep that is a scheduler
// entry of priority 500. Tags run in ascending order; a request made during
// the sweep for a higher tag runs in the same sweep, one for a lower tag (or
// for the tag whose handler is running) is absorbed.
//
// Calls with a tag outside 0..total-1, or before Init, are logged and ignored.
#include <cstdint>
#include <vector>

#include "game/core/rz_delegate.h"
#include "game/core/rz_singleton.h"

namespace escape {

class RZExecuteMgr : public RZSingleton<RZExecuteMgr> {
public:
    using SExecuteHandler = RZDelegate<void()>;

    RZExecuteMgr() = default;

    void Init(int32_t total);
    void RegisterHandler(int32_t tag, SExecuteHandler handler);
    void RemoveHandler(int32_t tag);
    void ExecuteHandler(int32_t tag);
    void ExecuteImmediateHandler(int32_t tag);
    void CancelHandler(int32_t tag);

    bool IsPending(int32_t tag) const { return Valid(tag, nullptr) && m_tagList[static_cast<size_t>(tag)]; }
    int32_t Total() const { return m_total; }

private:
    bool Valid(int32_t tag, const char* operation) const;
    void update(float dlt);

    std::vector<SExecuteHandler> m_exeList;
    std::vector<bool> m_tagList;
    int32_t m_isDirty = 0;
    int32_t m_index = 0;
    int32_t m_total = 0;
};

}  // namespace escape
