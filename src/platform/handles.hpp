#pragma once
// Owning wrappers for the handles of C libraries (GLib family, WebKit boxed types, files,
// file descriptors), so business code never releases one by hand.
#include <glib-object.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

namespace cv {

// Owns one handle and lets it go through `Release` exactly once. `T` is the handle as
// the library spells it: a pointer, or an int for a file descriptor; `Empty` owns nothing.
template <class T, auto Release, T Empty = T{}>
class handle {
 public:
  handle() = default;
  explicit handle(T value) noexcept : value_(value) {}
  handle(handle&& other) noexcept : value_(other.release()) {}
  handle& operator=(handle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~handle() { reset(); }

  T get() const noexcept { return value_; }
  T release() noexcept { return std::exchange(value_, Empty); }
  void reset(T value = Empty) noexcept {
    if (const T old = std::exchange(value_, value); old != Empty) Release(old);
  }
  explicit operator bool() const noexcept { return value_ != Empty; }
  T operator->() const noexcept requires std::is_pointer_v<T> { return value_; }

 private:
  T value_ = Empty;
};

template <class T>
using gobject_ptr = handle<T*, g_object_unref>;
using gerror_ptr = handle<GError*, g_error_free>;
using gbytes_ptr = handle<GBytes*, g_bytes_unref>;
using gchar_ptr = handle<gchar*, g_free>;
using guri_ptr = handle<GUri*, g_uri_unref>;
using fd_handle = handle<int, ::close, -1>;

// Takes a g_free string into a std::string (empty when null).
inline std::string take_string(gchar* s) {
  gchar_ptr owned(s);
  return owned ? std::string(owned.get()) : std::string();
}

// Adds a reference and wraps it: for handles that GTK lends rather than gives.
template <class T>
gobject_ptr<T> ref_object(T* p) {
  return gobject_ptr<T>(p ? static_cast<T*>(g_object_ref(p)) : nullptr);
}

}  // namespace cv
