/*
 * Shows a long Android toast: the activity and application context are fetched on the calling
 * thread, then a runnable builds and shows the toast on the UI thread.
 */
#include "game/ads/android_tool.h"

#include <memory>

#include "engine/platform/java_bridge.h"
#include "engine/platform/plugin_names.h"

namespace escape {

void AndroidTool::ShowToast(const std::string& context) {
    JavaObjectHandle activity(
        JavaClass(plugin_names::kActivityClass).GetStatic(plugin_names::kCurrentActivityField).AsObject());
    JavaClass toast(plugin_names::kToast);
    JavaValue appContext = activity.Call("getApplicationContext");
    // Captured by value, since the runnable may run after ShowToast has returned.
    auto runnable = std::make_shared<JavaRunnable>([toast, appContext, context] {
        JavaObjectHandle made(
            toast.CallStatic("makeText", {appContext, JavaValue::String(context), toast.GetStatic("LENGTH_LONG")})
                .AsObject());
        made.Call("show");
    });
    activity.Call("runOnUiThread", {JavaValue::Object(runnable)});
}

}  // namespace escape
