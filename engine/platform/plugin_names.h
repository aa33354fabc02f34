#pragma once
// The names on the far side of the border that both the game's calls and
// the desktop plug-in use.
namespace escape::plugin_names {

// This engine's player class; its static field "currentActivity" holds the activity.
inline constexpr const char* kActivityClass = "com.rz.escape.player.EscapePlayer";
inline constexpr const char* kCurrentActivityField = "currentActivity";
inline constexpr const char* kRZPluginSDK = "com.rezo.rzpluginsdk.RZPluginSDK";
inline constexpr const char* kRZADSListener = "com.rezo.rzpluginsdk.RZADSListener";
inline constexpr const char* kDialogManager = "com.torvane.rznative.dialog.RZDialogManager";
inline constexpr const char* kToast = "android.widget.Toast";
inline constexpr const char* kHashMap = "java.util.HashMap";
inline constexpr const char* kPutSignature = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";
inline constexpr const char* kRunnable = "java.lang.Runnable";
// The scene object the dialog answers are sent to.
inline constexpr const char* kDialogObject = "RZDialogManager";

}  // namespace escape::plugin_names
