// Handles, typed values and the recording bridge: every call is recorded with
// its kind, class, method and argument types; results come from what the
// test set; a HashMap built through the bridge can be read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run.h"
#include "engine/platform/java_bridge.h"
#include "engine/platform/recording_java_bridge.h"

namespace escape {
namespace {

TEST(JavaValue, TypeNamesAndTypedReads) {
    // An object's class name serves as both its type name and its text.
    auto obj = std::make_shared<JavaObject>("com.x.Thing");
    struct Row {
        JavaValue value;
        std::string type;
        std::string text;
    };
    // Text writes numbers in their shortest form, so the double 3.0 reads 3. A void value has
    // empty text, while a null one says null.
    std::vector<Row> rows = {
        {JavaValue(), "void", ""},
        {JavaValue::String("a"), "String", "a"},
        {JavaValue::Int(-3), "int", "-3"},
        {JavaValue::Float(0.5f), "float", "0.5"},
        {JavaValue::Double(3.0), "double", "3"},
        {JavaValue::Boolean(true), "boolean", "true"},
        {JavaValue::Null(), "null", "null"},
        {JavaValue::Object(obj), "com.x.Thing", "com.x.Thing"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.value.TypeName(), r.type);
        EXPECT_EQ(r.value.Text(), r.type == "void" ? "" : r.text);
    }
    // A read of another kind gives the fallback.
    EXPECT_EQ(JavaValue::Int(4).AsString("x"), "x");
    // Reads do not convert: the text 4 is not parsed as a number, and the 1 below does not count
    // as true.
    EXPECT_EQ(JavaValue::String("4").AsInt(7), 7);
    EXPECT_FALSE(JavaValue::Int(1).AsBoolean());
    // Even a float read as a double gives the fallback, so a caller must ask for the exact kind
    // that was stored.
    EXPECT_EQ(JavaValue::Float(2).AsDouble(-1), -1);
    EXPECT_TRUE(JavaValue::Null().IsNull());
    EXPECT_FALSE(JavaValue::Object(obj).IsNull());
}

TEST(JavaHashMap, PutKeepsOrderAndReplaces) {
    JavaHashMap map(2);
    // Put returns the value it replaced, as Java's map does, and a null value when the key is new.
    EXPECT_TRUE(map.Put(JavaValue::String("b"), JavaValue::Double(1)).IsNull());
    EXPECT_TRUE(map.Put(JavaValue::String("a"), JavaValue::String("x")).IsNull());
    // Replacing b gives back the old 1 and leaves b in its first place, so there are still two
    // entries and their order is that of first insertion.
    EXPECT_EQ(map.Put(JavaValue::String("b"), JavaValue::Double(2)), JavaValue::Double(1));
    ASSERT_EQ(map.Entries().size(), 2u);
    EXPECT_EQ(map.Entries()[0].first.AsString(), "b");
    EXPECT_EQ(map.Get("b")->AsDouble(), 2.0);
    // A missing key gives a null pointer, not a null JavaValue, so the result must be checked
    // before it is used.
    EXPECT_EQ(map.Get("c"), nullptr);
    // This is the constructor's argument handed back, not a count of entries; the two happen to be
    // equal here.
    EXPECT_EQ(map.InitialCapacity(), 2);
}

TEST(RecordingJavaBridge, RecordsEveryKindOfCallWithTypesAndAnswers) {
    RunContext run;
    auto bridge = std::make_shared<RecordingJavaBridge>();
    JavaBridge::Install(bridge);
    auto wrapper = std::make_shared<JavaObject>("com.x.Wrapper");
    // Results are stored under class and member name. Static calls, object calls and field reads
    // all look in the same place.
    bridge->SetResult("com.x.C", "Make", JavaValue::Object(wrapper));
    bridge->SetResult("com.x.Wrapper", "Ready", JavaValue::Boolean(true));
    bridge->SetResult("com.x.C", "f", JavaValue::Int(9));

    JavaClass c("com.x.C");
    EXPECT_EQ(c.GetStatic("f").AsInt(), 9);
    JavaObjectHandle w(c.CallStatic("Make", {JavaValue::String("cfg"), JavaValue::Float(2)}).AsObject());
    ASSERT_FALSE(w.IsNull());
    EXPECT_TRUE(w.Call("Ready", {JavaValue::String("id")}).AsBoolean());
    // A call with no result set answers void and is still recorded.
    EXPECT_EQ(w.Call("Unset", {JavaValue::Int(1), JavaValue::Int(2)}).Type(), JavaType::Void);
    // No result is set for the map, because the bridge builds a working JavaHashMap by itself; the
    // cast further down relies on that.
    JavaObjectHandle map = JavaObjectHandle::New("java.util.HashMap", {JavaValue::Int(1)});
    map.CallBySignature("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;",
                        {JavaValue::String("k"), JavaValue::Double(1)});
    c.CallStatic("Send", {JavaValue::Null(), map.Get() ? JavaValue::Object(map.Get()) : JavaValue()});

    // The list is in call order and gives argument types, not values. A null is listed as null and
    // an object under its class name; SetResult leaves no entry.
    EXPECT_EQ(bridge->Described(), (std::vector<std::string>{
                                       "field com.x.C.f",
                                       "static com.x.C.Make(String, float)",
                                       "call com.x.Wrapper.Ready(String)",
                                       "call com.x.Wrapper.Unset(int, int)",
                                       "new java.util.HashMap(int)",
                                       "call java.util.HashMap.put(String, double)",
                                       "static com.x.C.Send(null, java.util.HashMap)",
                                   }));
    auto put = bridge->CallsOf("put");
    ASSERT_EQ(put.size(), 1u);
    // The signature is kept in the record although the description above leaves it out.
    EXPECT_EQ(put[0].signature, "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    // The pointer is borrowed from the handle, which must stay alive while it is used.
    auto* built = dynamic_cast<JavaHashMap*>(map.Get().get());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->Get("k")->AsDouble(), 1.0);
}

TEST(JavaBridge, WithoutABridgeCallsAnswerEmptyAndLog) {
    // Nothing is installed here, so the test depends on a fresh run starting without a bridge,
    // even after other tests have installed one.
    RunContext run;
    LogCapture log;
    EXPECT_EQ(JavaClass("com.x.C").CallStatic("M").Type(), JavaType::Void);
    EXPECT_TRUE(log.Contains("no platform bridge for com.x.C.M"));
    // A null object handle calls nothing at all.
    log.Clear();
    // Unlike the missing bridge above, a null handle leaves no trace in the log, so callers that
    // care must test IsNull first.
    EXPECT_EQ(JavaObjectHandle().Call("M").Type(), JavaType::Void);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace escape
