#include "model/NivoraDeliverable.h"

#include <atomic>

namespace {

std::atomic<NivoraDeliverable> g_deliverable{NivoraDeliverable::shell};

} // namespace

void NivoraSetDeliverable(NivoraDeliverable deliverable) { g_deliverable = deliverable; }

NivoraDeliverable NivoraCurrentDeliverable() { return g_deliverable; }
