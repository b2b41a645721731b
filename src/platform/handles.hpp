#pragma once
// Owning wrappers for GLib-family handles, so business code never frees by hand.
#include <glib-object.h>

#include <memory>
#include <string>

namespace cv {

struct gobject_unref {
  void operator()(gpointer p) const { if (p) g_object_unref(p); }
};
template <class T>
using gobject_ptr = std::unique_ptr<T, gobject_unref>;

struct gerror_free {
  void operator()(GError* e) const { if (e) g_error_free(e); }
};
using gerror_ptr = std::unique_ptr<GError, gerror_free>;

struct gbytes_unref {
  void operator()(GBytes* b) const { if (b) g_bytes_unref(b); }
};
using gbytes_ptr = std::unique_ptr<GBytes, gbytes_unref>;

struct gfree {
  void operator()(gpointer p) const { g_free(p); }
};
using gchar_ptr = std::unique_ptr<gchar, gfree>;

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
