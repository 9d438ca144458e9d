#include "engine/ui/image.h"

namespace engine {

void Image::setFillAmount(float amount) {
  // Written so that NaN fails both tests and lands on 0.
  if (!(amount > 0.0f))
    fillAmount_ = 0.0f;
  else if (!(amount < 1.0f))
    fillAmount_ = 1.0f;
  else
    fillAmount_ = amount;
}

}  // namespace engine
