// Every one of the 2^32 singles through the real form and the fixed form to 0 to 3 places,
// against the forms as they were before they were made fast (the exact expansion of each), on
// every core: the texts must be the same, and the printed value must be what reading the real
// form back gives. Prints the count of singles that
// differ (the first few of them), the time and the threads. Not a test: it takes minutes.
// Usage: real_form_check [THREADS]
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/number_format.h"
#include "base/reference_real_form.h"

namespace {

constexpr std::uint64_t kSingles = std::uint64_t{1} << 32;
// Small enough that the threads finish together, large enough that taking one costs nothing.
constexpr std::uint64_t kChunk = std::uint64_t{1} << 20;
constexpr int kShownFaults = 10;

std::atomic<std::uint64_t> nextChunk{0};
std::atomic<std::uint64_t> faults{0};
std::mutex shownLock;
int shown = 0;

void fault(std::uint32_t bits, const std::string& form, const std::string& expected, double printed,
           double read) {
    faults.fetch_add(1, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> hold(shownLock);
    if (shown++ >= kShownFaults) return;
    std::printf("bits %08x: \"%s\" where before \"%s\"; printed value %.17g, read %.17g\n", bits,
                form.c_str(), expected.c_str(), printed, read);
}

// The same double, NaN for NaN.
bool sameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void checkChunks() {
    for (;;) {
        const std::uint64_t first = nextChunk.fetch_add(kChunk, std::memory_order_relaxed);
        if (first >= kSingles) return;
        for (std::uint64_t n = first; n < first + kChunk; ++n) {
            const auto bits = static_cast<std::uint32_t>(n);
            const auto value = std::bit_cast<float>(bits);
            const sm::reference::Forms expected = sm::reference::forms(value);
            const std::string form = sm::realForm(value);
            // The reports read the form back with strtod in the C locale; the printed value
            // must be that double.
            const double read = std::strtod(expected.real.c_str(), nullptr);
            const double printed = sm::printedValue(value);
            if (form != expected.real || !sameDouble(printed, read))
                fault(bits, form, expected.real, printed, read);
            for (std::size_t decimals = 0; decimals < expected.fixed.size(); ++decimals) {
                const std::string fixed = sm::fixedForm(value, static_cast<int>(decimals));
                if (fixed != expected.fixed[decimals])
                    fault(bits, fixed, expected.fixed[decimals], printed, read);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::thread::hardware_concurrency();
    if (argc > 1) threads = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
    if (threads == 0) threads = 1;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < threads; ++i)
        workers.emplace_back(checkChunks);
    for (std::thread& worker : workers)
        worker.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu singles, %llu differ; %.1f s on %u threads\n",
                static_cast<unsigned long long>(kSingles),
                static_cast<unsigned long long>(faults.load()), seconds, threads);
    return faults.load() == 0 ? 0 : 1;
}
