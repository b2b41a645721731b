#pragma once
// Typed signal connections whose handler owns what it captures: the handler is freed when
// the connection ends, because the object was finalised or the connection disconnected.
#include <glib-object.h>

#include <utility>

namespace cv {
namespace signal_detail {

// The C callback GLib calls: the signal's own arguments, then the handler as user data.
template <class F, class Method>
struct trampoline;
template <class F, class C, class R, class... Args>
struct trampoline<F, R (C::*)(Args...) const> {
  static R call(Args... args, gpointer handler) { return (*static_cast<F*>(handler))(args...); }
};
template <class F, class C, class R, class... Args>
struct trampoline<F, R (C::*)(Args...)> {
  static R call(Args... args, gpointer handler) { return (*static_cast<F*>(handler))(args...); }
};

}  // namespace signal_detail

// `handler` takes the signal's arguments as GLib passes them, the emitting object first,
// without the trailing user data: [](WebKitWebView*, WebKitLoadEvent event) { ... }.
// Returns the handler id, for owners that must disconnect before the object goes.
template <class F>
gulong connect_signal(gpointer instance, const char* signal, F handler) {
  using Trampoline = signal_detail::trampoline<F, decltype(&F::operator())>;
  return g_signal_connect_data(
      instance, signal, G_CALLBACK(&Trampoline::call), new F(std::move(handler)),
      [](gpointer data, GClosure*) { delete static_cast<F*>(data); }, GConnectFlags(0));
}

}  // namespace cv
