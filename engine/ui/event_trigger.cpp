/*
 * Keeps calls grouped by event kind, runs them and reads them from JSON. The handler overrides end
 * in Run, which invokes the entries whose kind matches. Listeners added in code share the entries
 * that data filled, so one Invoke serves both. Reading descends from the array to its entries to
 * their calls, extending ctx.place on the way, and stops at the first failure with its error text.
 * One name table serves parsing, messages and the range of numeric kinds.
 */
#include "engine/ui/event_trigger.h"

#include <array>
#include <utility>

namespace escape {

namespace {
// A new kind needs a row here and the next free number: the reader takes the table's size as the
// upper bound for numeric kinds, which holds only while the values run from 0 without gaps.
constexpr std::array<std::pair<EventTriggerType, const char*>, 17> kNames{{
    {EventTriggerType::PointerEnter, "PointerEnter"},
    {EventTriggerType::PointerExit, "PointerExit"},
    {EventTriggerType::PointerDown, "PointerDown"},
    {EventTriggerType::PointerUp, "PointerUp"},
    {EventTriggerType::PointerClick, "PointerClick"},
    {EventTriggerType::Drag, "Drag"},
    {EventTriggerType::Drop, "Drop"},
    {EventTriggerType::Scroll, "Scroll"},
    {EventTriggerType::UpdateSelected, "UpdateSelected"},
    {EventTriggerType::Select, "Select"},
    {EventTriggerType::Deselect, "Deselect"},
    {EventTriggerType::Move, "Move"},
    {EventTriggerType::InitializePotentialDrag, "InitializePotentialDrag"},
    {EventTriggerType::BeginDrag, "BeginDrag"},
    {EventTriggerType::EndDrag, "EndDrag"},
    {EventTriggerType::Submit, "Submit"},
    {EventTriggerType::Cancel, "Cancel"},
}};
}  // namespace

const char* EventTriggerTypeName(EventTriggerType type) {
    for (const auto& [t, name] : kNames) {
        if (t == type) return name;
    }
    return "?";
}

// The match is exact, including case, and out stays untouched when the name is unknown.
bool ParseEventTriggerType(std::string_view name, EventTriggerType& out) {
    for (const auto& [t, n] : kNames) {
        if (name == n) {
            out = t;
            return true;
        }
    }
    return false;
}

uint64_t EventTrigger::AddListener(EventTriggerType type, std::function<void(BaseEventData&)> listener) {
    for (Entry& e : triggers) {
        if (e.event == type) return e.callback.AddListener(std::move(listener));
    }
    // No entry of this kind exists yet, so one is appended; its position in triggers then decides
    // when it runs among later entries of the same kind.
    Entry& added = triggers.emplace_back();
    added.event = type;
    return added.callback.AddListener(std::move(listener));
}

void EventTrigger::RemoveListener(EventTriggerType type, uint64_t id) {
    for (Entry& e : triggers) {
        if (e.event == type) e.callback.RemoveListener(id);
    }
}

void EventTrigger::Run(EventTriggerType type, BaseEventData& data) {
    // Entries added by a call wait for the next event.
    const size_t n = triggers.size();
    // The size is tested again on each step because a call may remove entries, which would leave n
    // past the end.
    for (size_t i = 0; i < n && i < triggers.size(); ++i) {
        if (triggers[i].event == type) triggers[i].callback.Invoke(data);
    }
}

bool FieldCodec<EventTrigger::Entry>::Read(const nlohmann::json& j, EventTrigger::Entry& out, LoadContext& ctx,
                                           std::string& error) {
    if (!j.is_object() || !j.contains("event")) {
        error = "an entry needs {\"event\": kind, \"calls\": [...]}";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Unknown keys are errors, so a misspelt "calls" is reported instead of giving an entry
        // that silently does nothing.
        if (it.key() != "event" && it.key() != "calls") {
            error = "an entry has no key \"" + it.key() + "\"";
            return false;
        }
    }
    const nlohmann::json& kind = j["event"];
    if (kind.is_string()) {
        if (!ParseEventTriggerType(kind.get<std::string>(), out.event)) {
            error = "unknown event kind \"" + kind.get<std::string>() + "\" (";
            for (size_t i = 0; i < kNames.size(); ++i) error += std::string(i ? ", " : "") + kNames[i].second;
            error += ")";
            return false;
        }
    } else if (kind.is_number_integer() && kind.get<long long>() >= 0 &&
               kind.get<long long>() < static_cast<long long>(kNames.size())) {
        // The range is checked before the cast: 3 becomes PointerUp, while 17 and -1 are refused.
        // A number written as 3.0 is refused too, as it is not an integer in JSON terms here.
        out.event = static_cast<EventTriggerType>(kind.get<int>());
    } else {
        error = "an entry's \"event\" is a kind's name or its number (0 to 16), found " + kind.dump();
        return false;
    }
    // An entry without calls is valid; code can still add listeners to it.
    if (!j.contains("calls")) return true;
    const std::string outer = ctx.place;
    ctx.place = outer + ".calls";
    // The place is put back only on success, so after a failure it still names the spot, such as
    // the outer place followed by "[2].calls".
    if (!detail::ReadPersistentCalls(j["calls"], out.callback.calls, ctx, error)) return false;
    ctx.place = outer;
    return true;
}

bool FieldCodec<std::deque<EventTrigger::Entry>>::Read(const nlohmann::json& j, std::deque<EventTrigger::Entry>& out,
                                                       LoadContext& ctx, std::string& error) {
    if (!detail::ExpectKind(j, j.is_array(), "an array of entries", error)) return false;
    // Clearing before resizing gives every entry default values, so nothing from an earlier read
    // survives. The full size is set before any entry is read, so no entry moves while its calls
    // are being filled.
    out.clear();
    out.resize(j.size());
    const std::string outer = ctx.place;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.place = outer + "[" + std::to_string(i) + "]";
        // A failure at index i leaves the entries after i at their defaults, so the caller must
        // not treat out as complete when this returns false.
        if (!FieldCodec<EventTrigger::Entry>::Read(j[i], out[i], ctx, error)) return false;
    }
    ctx.place = outer;
    return true;
}

}  // namespace escape
