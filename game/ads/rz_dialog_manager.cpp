/*
 * Shows native dialogs through a Java class and brings their answers back to C++ handlers. Each
 * show method creates a dialog object, has Java display it and files it under the id Java returns.
 * A button press arrives at OnSubmit or OnCancel with that id as text, while DissmissDialog closes
 * a dialog from the game's side. Both ways take the entry out of the table before calling onClose,
 * so a dialog is answered at most once.
 */
#include "game/ads/rz_dialog_manager.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/core/scene_object.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/plugin_names.h"

namespace escape {

RZNativeDialog::RZNativeDialog(std::string title, std::string msg, std::string ok, std::string close, Handler handle)
    : Title(std::move(title)), Msg(std::move(msg)), Close(std::move(close)), Handle(std::move(handle)) {
    (void)ok;
}

void RZNativeDialog::Destroy() {
    // -1 stands for no dialog id; it is also the fallback the show methods pass to AsInt. Closing
    // this way reaches the handler as false, the same as a cancel.
    if (ID != -1) RZDialogManager::SP().DissmissDialog(ID);
}

void RZNativeDialog::onClose(bool b) {
    if (!Handle) return;
    // The handler is moved out and the member emptied before the call, so closing the dialog again
    // from inside the handler does nothing. The explicit null is needed because a moved-from
    // std::function has no guaranteed state.
    Handler h = std::move(Handle);
    Handle = nullptr;
    h(b);
}

namespace {
struct DialogState {
    Ref<RZDialogManager> instance;
};

JavaValue Str(const std::string& s) { return JavaValue::String(s); }

// A class handle made for the call and released after it.
JavaValue CallDialogClass(const std::string& method, JavaArgs args) {
    JavaClass dialogs(plugin_names::kDialogManager);
    return dialogs.CallStatic(method, std::move(args));
}
}  // namespace

// Creates the manager's object on first use in a run and returns the same one afterwards. The
// instance is stored before _init, and DontDestroyOnLoad keeps the object, with its table of open
// dialogs, across scene changes.
RZDialogManager& RZDialogManager::SP() {
    DialogState& s = RunContext::Current().Service<DialogState>();
    if (!s.instance) {
        RunContext& run = RunContext::Current();
        SceneObject* go = run.CreateObject(kObjectName);
        auto* manager = go->AddComponent<RZDialogManager>();
        s.instance = Ref<RZDialogManager>(manager);
        go->SetHidden(true);
        manager->_init();
        run.Objects().DontDestroyOnLoad(go);
    }
    return *s.instance.Get();
}

void RZDialogManager::_init() {
    SystemLanguage lang = RunContext::Current().App().systemLanguage;
    // Just these two values select the Chinese texts; any other system language gets the English
    // ones.
    if (lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseSimplified) {
        DisLable = "您喜欢这个游戏吗？请给这款游戏评分吧！";
        OKLable = "立刻评价";
        CancelLable = "残忍拒绝";
    } else {
        DisLable = "Do you like this game？Please rate this game！";
        OKLable = "OK";
        CancelLable = "Cancel";
    }
    _delegates.clear();
}

// Open dialogs are dropped without calling their handlers; an answer that comes later is logged as
// an undefined id.
void RZDialogManager::Destroy() { _delegates.clear(); }

// The table and the caller share ownership, so a dialog stays alive for its answer even if the
// caller drops the returned pointer. An id already in the table has its entry replaced.
std::shared_ptr<RZNativeDialog> RZDialogManager::Add(std::shared_ptr<RZNativeDialog> dialog, int id) {
    dialog->ID = id;
    _delegates[id] = dialog;
    return dialog;
}

std::shared_ptr<RZNativeDialog> RZDialogManager::ShowDialog(const std::string& title, const std::string& msg,
                                                            RZNativeDialog::Handler handle) {
    auto d = std::make_shared<RZNativeDialog>(title, msg, "", "", std::move(handle));
    return Add(d, CallDialogClass("RZShowDialog", {Str(title), Str(msg)}).AsInt(-1));
}

std::shared_ptr<RZNativeDialog> RZDialogManager::ShowDialogClose(const std::string& title, const std::string& msg,
                                                                 const std::string& close,
                                                                 RZNativeDialog::Handler handle) {
    auto d = std::make_shared<RZNativeDialog>(title, msg, "", close, std::move(handle));
    return Add(d, CallDialogClass("RZShowDialogClose", {Str(title), Str(msg), Str(close)}).AsInt(-1));
}

std::shared_ptr<RZNativeDialog> RZDialogManager::ShowDialogOK(const std::string& title, const std::string& msg,
                                                              const std::string& ok, const std::string& close,
                                                              RZNativeDialog::Handler handle) {
    auto d = std::make_shared<RZNativeDialog>(title, msg, ok, close, std::move(handle));
    return Add(d, CallDialogClass("RZShowDialogOK", {Str(title), Str(msg), Str(ok), Str(close)}).AsInt(-1));
}

void RZDialogManager::DissmissDialog(int id) {
    // Java is told first, even when the table does not know the id.
    CallDialogClass("RZDissmissDialog", {JavaValue::Int(id)});
    auto it = _delegates.find(id);
    if (it == _delegates.end()) {
        Log::Warning("undefined id:" + std::to_string(id));
        return;
    }
    // This copy keeps the dialog alive once the erase has dropped the table's share.
    auto dialog = it->second;
    _delegates.erase(it);
    dialog->onClose(false);
}

void RZDialogManager::Answer(const std::string& idStr, bool submit) {
    int id = 0;
    const char* end = idStr.data() + idStr.size();
    auto [ptr, ec] = std::from_chars(idStr.data(), end, id);
    // The whole text must be one int: "12" finds dialog 12, while "12x", an empty text or a number
    // too large for int count as unknown.
    auto it = ec == std::errc() && ptr == end ? _delegates.find(id) : _delegates.end();
    if (it == _delegates.end()) {
        Log::Warning("undefined id:" + idStr);
        return;
    }
    // Out of the table before the handler runs, so a handler may show another dialog.
    auto dialog = it->second;
    _delegates.erase(it);
    dialog->onClose(submit);
}

void RZDialogManager::OnSubmit(std::string idStr) { Answer(idStr, true); }
void RZDialogManager::OnCancel(std::string idStr) { Answer(idStr, false); }

}  // namespace escape
