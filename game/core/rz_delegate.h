#pragma once
// A callback that is a plain value: an object pointer, a plain function
// pointer and a thunk. Two delegates are equal when they call the same method
// on the same object (or the same plain function), which is how schedules and
// handlers are found again. Binding, comparing and calling allocate nothing.
//
//   auto d = RZDelegate<void(float)>::Bind<&Door::Tick>(door);   // a method
//   auto f = RZDelegate<void(float)>(&FreeTick);                 // a function
//   auto l = RZDelegate<void(float)>::FromCallable(&lambda);     // a callable kept alive by the caller
#include <functional>
#include <type_traits>

namespace escape {

template <class Signature>
class RZDelegate;

template <class... Args>
class RZDelegate<void(Args...)> {
public:
    using Function = void (*)(Args...);

    RZDelegate() = default;
    RZDelegate(std::nullptr_t) {}
    RZDelegate(Function fn) : function_(fn), thunk_(fn ? &CallFunction : nullptr) {}

    // A member function of C (const or not) called on `object`.
    template <auto Method, class C>
    static RZDelegate Bind(C* object) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "Bind<&Class::Method>(object)");
        RZDelegate d;
        if (!object) return d;
        d.object_ = const_cast<void*>(static_cast<const void*>(object));
        d.thunk_ = &CallMethod<Method, C>;
        return d;
    }

    // A plain function known at compile time.
    template <auto Fn>
    static RZDelegate Bind() {
        RZDelegate d;
        d.thunk_ = &CallStatic<Fn>;
        return d;
    }

    // Any callable object; the caller keeps it alive while the delegate is used.
    template <class F>
    static RZDelegate FromCallable(F* callable) {
        RZDelegate d;
        if (!callable) return d;
        d.object_ = const_cast<void*>(static_cast<const void*>(callable));
        d.thunk_ = &CallCallable<F>;
        return d;
    }

    void operator()(Args... args) const {
        if (thunk_) thunk_(*this, args...);
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    void Clear() { *this = RZDelegate(); }
    // The bound object (nullptr for plain functions).
    void* Object() const { return object_; }

    friend bool operator==(const RZDelegate& a, const RZDelegate& b) {
        return a.thunk_ == b.thunk_ && a.object_ == b.object_ && a.function_ == b.function_;
    }

private:
    using Thunk = void (*)(const RZDelegate&, Args...);

    static void CallFunction(const RZDelegate& d, Args... args) { d.function_(args...); }
    template <auto Method, class C>
    static void CallMethod(const RZDelegate& d, Args... args) {
        std::invoke(Method, static_cast<C*>(d.object_), args...);
    }
    template <auto Fn>
    static void CallStatic(const RZDelegate&, Args... args) {
        std::invoke(Fn, args...);
    }
    template <class F>
    static void CallCallable(const RZDelegate& d, Args... args) {
        (*static_cast<F*>(d.object_))(args...);
    }

    void* object_ = nullptr;
    Function function_ = nullptr;
    Thunk thunk_ = nullptr;
};

}  // namespace escape
