/*
 * Gathers requests to run handlers numbered from 0 and runs them together on the next scheduled
 * update, in ascending tag order. Init must come first: it sizes the tables and joins the
 * scheduler, and until then every tag is rejected with an error.
 */
#include "game/core/rz_execute_mgr.h"

#include <string>

#include "engine/core/log.h"
#include "game/core/rz_schedule.h"

namespace escape {

bool RZExecuteMgr::Valid(int32_t tag, const char* operation) const {
    if (tag >= 0 && tag < m_total) return true;
    if (operation) {
        Log::Error(std::string("RZExecuteMgr.") + operation + ": tag " + std::to_string(tag) +
                   " is outside 0.." + std::to_string(m_total - 1) + (m_total == 0 ? " (Init has not run)" : ""));
    }
    return false;
}

// Running it again discards all handlers and pending requests; a negative total counts as zero.
void RZExecuteMgr::Init(int32_t total) {
    if (total < 0) total = 0;
    m_total = total;
    m_exeList.assign(static_cast<size_t>(total), SExecuteHandler());
    m_tagList.assign(static_cast<size_t>(total), false);
    m_isDirty = 0;
    RZSchedule::SP().AddScheduleEntry(RZLoopHandler::Bind<&RZExecuteMgr::update>(this), this, 500, false);
}

void RZExecuteMgr::RegisterHandler(int32_t tag, SExecuteHandler handler) {
    if (!Valid(tag, "RegisterHandler")) return;
    m_exeList[static_cast<size_t>(tag)] = handler;
}

void RZExecuteMgr::RemoveHandler(int32_t tag) {
    if (!Valid(tag, "RemoveHandler")) return;
    m_exeList[static_cast<size_t>(tag)].Clear();
}

// Repeated requests before the update collapse into one run, and a tag without a handler is
// ignored.
void RZExecuteMgr::ExecuteHandler(int32_t tag) {
    if (!Valid(tag, "ExecuteHandler")) return;
    auto i = static_cast<size_t>(tag);
    if (!m_tagList[i] && m_exeList[i]) {
        m_tagList[i] = true;
        ++m_isDirty;
    }
}

void RZExecuteMgr::ExecuteImmediateHandler(int32_t tag) {
    if (!Valid(tag, "ExecuteImmediateHandler")) return;
    auto i = static_cast<size_t>(tag);
    // Copied: the handler may replace its own registration.
    SExecuteHandler handler = m_exeList[i];
    if (handler) handler();
    // Drops any pending request too, so the next update does not run the handler a second time.
    m_tagList[i] = false;
}

void RZExecuteMgr::CancelHandler(int32_t tag) {
    if (!Valid(tag, "CancelHandler")) return;
    auto i = static_cast<size_t>(tag);
    if (m_tagList[i]) {
        m_tagList[i] = false;
        --m_isDirty;
    }
}

void RZExecuteMgr::update(float) {
    if (m_isDirty <= 0) return;
    // Reset before the loop so that requests made by handlers count afresh. If handler 3 requests
    // tag 5, it still runs in this pass; tag 1 has been passed already and waits for the next
    // update.
    m_isDirty = 0;
    for (m_index = 0; m_index < m_total; ++m_index) {
        auto i = static_cast<size_t>(m_index);
        if (!m_tagList[i]) continue;
        // A handler removed while its request was pending simply does not run.
        SExecuteHandler handler = m_exeList[i];
        if (handler) handler();
        m_tagList[i] = false;
    }
}

}  // namespace escape
