/*
 * Logs each Java call and replies with a prepared answer. The four bridge methods build a JavaCall
 * and pass it to Record, which stores it and looks up the answer by class and method name. One
 * mutex guards both the log and the answers. The reading methods work on a copy of the log, so
 * calls arriving on other threads do not disturb them.
 */
#include "engine/platform/recording_java_bridge.h"

namespace escape {

std::string JavaCall::Describe() const {
    std::string head;
    switch (kind) {
        case Kind::Static: head = "static "; break;
        case Kind::Instance: head = "call "; break;
        case Kind::New: head = "new "; break;
        // A field has no argument list, so it returns before the parentheses are added.
        case Kind::Field: return "field " + className + "." + method;
    }
    std::string out = head + className + (kind == Kind::New ? "" : "." + method) + "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i].TypeName();
    return out + ")";
}

void RecordingJavaBridge::SetResult(const std::string& className, const std::string& method, JavaValue result) {
    SetAnswer(className, method, [result](const JavaCall&) { return result; });
}

void RecordingJavaBridge::SetAnswer(const std::string& className, const std::string& method, Answer answer) {
    std::lock_guard lock(mutex_);
    // The key holds neither arguments nor call kind, so overloads share one answer, as do a field
    // and a method of the same name. Setting a key again replaces its answer.
    answers_[className + "." + method] = std::move(answer);
}

std::vector<JavaCall> RecordingJavaBridge::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingJavaBridge::Described() const {
    std::vector<std::string> out;
    for (const auto& c : Calls()) out.push_back(c.Describe());
    return out;
}

std::vector<JavaCall> RecordingJavaBridge::CallsOf(const std::string& method) const {
    std::vector<JavaCall> out;
    for (const auto& c : Calls()) {
        if (c.method == method) out.push_back(c);
    }
    return out;
}

void RecordingJavaBridge::Clear() {
    std::lock_guard lock(mutex_);
    // Only the log is emptied; the answers stay set.
    calls_.clear();
}

JavaValue RecordingJavaBridge::Record(JavaCall call) {
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        // Logged before the answer runs, so an answer that reads the log finds its own call there,
        // and calls it makes itself come later.
        calls_.push_back(call);
        auto it = answers_.find(call.className + "." + call.method);
        // Copied so that replacing the answer from another thread cannot destroy it while it runs.
        if (it != answers_.end()) answer = it->second;
    }
    // Answered outside the lock, so an answer may call back into the bridge.
    return answer ? answer(call) : JavaValue();
}

JavaValue RecordingJavaBridge::GetStatic(const std::string& className, const std::string& field) {
    return Record({JavaCall::Kind::Field, className, field, {}, {}, nullptr});
}

JavaValue RecordingJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                          const JavaArgs& args) {
    return Record({JavaCall::Kind::Static, className, method, args, {}, nullptr});
}

JavaValue RecordingJavaBridge::Call(const JavaObjectRef& object, const std::string& method, const JavaArgs& args,
                                    const std::string& signature) {
    // The receiver must not be null, as its class name is read here. For a two-argument put on a
    // map the prepared answer still runs, but its value gives way to the map's own result.
    JavaValue result = Record({JavaCall::Kind::Instance, object->ClassName(), method, args, signature, object});
    if (auto* map = dynamic_cast<JavaHashMap*>(object.get()); map && method == "put" && args.size() == 2) {
        return map->Put(args[0], args[1]);
    }
    return result;
}

JavaObjectRef RecordingJavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
    // The answer's value is ignored, so a prepared result cannot change which object is created.
    Record({JavaCall::Kind::New, className, {}, args, {}, nullptr});
    if (className == "java.util.HashMap") return std::make_shared<JavaHashMap>(args.empty() ? 0 : args[0].AsInt());
    return std::make_shared<JavaObject>(className);
}

}  // namespace escape
