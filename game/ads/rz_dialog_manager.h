#pragma once
// The phone's own message dialogs: shown through the plug-in's dialog class,
// answered by the messages "OnSubmit" / "OnCancel" with the dialog's id as
// decimal text, sent to the hidden, persistent object "RZDialogManager".
// Each dialog's handler runs exactly once: at the answer, or false at its dismissal.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace escape {

class RZNativeDialog {
public:
    using Handler = std::function<void(bool)>;
    // The OK label goes to the plug-in only; Ok stays empty.
    RZNativeDialog(std::string title, std::string msg, std::string ok, std::string close, Handler handle);

    int ID = -1;  // until the plug-in gave one
    std::string Title;
    std::string Msg;
    std::string Close;
    std::string Ok;
    Handler Handle;

    // Dismisses an open dialog; nothing while it has no id.
    void Destroy();
    // Runs and clears the handler, so it runs at most once.
    void onClose(bool b);
};

class RZDialogManager : public Component {
public:
    static constexpr const char* kObjectName = "RZDialogManager";

    static RZDialogManager& SP();

    std::string DisLable;
    std::string OKLable;
    std::string CancelLable;

    void Init() {}
    // Forgets every open dialog (their handlers are not called).
    void Destroy();
    std::shared_ptr<RZNativeDialog> ShowDialog(const std::string& title, const std::string& msg,
                                               RZNativeDialog::Handler handle);
    std::shared_ptr<RZNativeDialog> ShowDialogClose(const std::string& title, const std::string& msg,
                                                    const std::string& close, RZNativeDialog::Handler handle);
    std::shared_ptr<RZNativeDialog> ShowDialogOK(const std::string& title, const std::string& msg,
                                                 const std::string& ok, const std::string& close,
                                                 RZNativeDialog::Handler handle);
    void DissmissDialog(int id);
    // The plug-in's answers (engine messages on the main thread).
    void OnSubmit(std::string idStr);
    void OnCancel(std::string idStr);

    const std::map<int, std::shared_ptr<RZNativeDialog>>& Delegates() const { return _delegates; }

private:
    void _init();
    std::shared_ptr<RZNativeDialog> Add(std::shared_ptr<RZNativeDialog> dialog, int id);
    void Answer(const std::string& idStr, bool submit);

    std::map<int, std::shared_ptr<RZNativeDialog>> _delegates;
};

}  // namespace escape
