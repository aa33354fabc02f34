#pragma once
// A bridge for tests: records every call with its class, method and typed
// arguments, and answers from results set per "Class.method" (an empty value
// otherwise). "java.util.HashMap" objects and their "put" behave as in Java,
// so what a caller built can be read back.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/java_bridge.h"

namespace escape {

struct JavaCall {
    enum class Kind { Static, Instance, New, Field };
    Kind kind = Kind::Static;
    std::string className;  // of the object, for instance calls
    std::string method;     // the field's name for Field
    JavaArgs args;
    std::string signature;  // given for calls made by raw signature
    JavaObjectRef object;   // the receiver of an instance call

    // "static com.x.C.M(String, int)", "call com.x.W.M(String)", "new java.util.HashMap(int)", "field com.x.C.f".
    std::string Describe() const;
};

class RecordingJavaBridge : public IJavaBridge {
public:
    using Answer = std::function<JavaValue(const JavaCall&)>;

    // The result of every later call of `className`.`method` (instance calls
    // are looked up by the receiver's class name).
    void SetResult(const std::string& className, const std::string& method, JavaValue result);
    void SetAnswer(const std::string& className, const std::string& method, Answer answer);

    std::vector<JavaCall> Calls() const;
    // Describe() of every call, in order.
    std::vector<std::string> Described() const;
    // Calls whose method is `method`.
    std::vector<JavaCall> CallsOf(const std::string& method) const;
    void Clear();

    JavaValue GetStatic(const std::string& className, const std::string& field) override;
    JavaValue CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) override;
    JavaValue Call(const JavaObjectRef& object, const std::string& method, const JavaArgs& args,
                   const std::string& signature) override;
    JavaObjectRef NewObject(const std::string& className, const JavaArgs& args) override;

private:
    JavaValue Record(JavaCall call);

    mutable std::mutex mutex_;
    std::vector<JavaCall> calls_;
    std::map<std::string, Answer> answers_;
};

}  // namespace escape
