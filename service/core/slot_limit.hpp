#pragma once
// At most a fixed number of holders at once: for work that takes much memory while it runs,
// such as password hashing, so that a burst on every worker cannot take it all together.
#include <semaphore>

namespace cv::service {

class SlotLimit {
 public:
  explicit SlotLimit(std::ptrdiff_t slots) : free_(slots) {}

  // Holds one slot for its lifetime, waiting for one to come free.
  class Hold {
   public:
    explicit Hold(SlotLimit& limit) : limit_(limit) { limit_.free_.acquire(); }
    ~Hold() { limit_.free_.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    SlotLimit& limit_;
  };

 private:
  std::counting_semaphore<> free_;
};

}  // namespace cv::service
