#include "engine/backend/backend.h"

#include "engine/backend/headless/headless_backend.h"

namespace escape {

std::unique_ptr<Backend> CreateBackend(const BackendOptions& options) {
    return std::make_unique<HeadlessBackend>(options);
}

}  // namespace escape
