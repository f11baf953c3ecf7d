// Replays every file of a corpus folder through the fuzz entry point; with a second argument,
// that many rounds, printing the inputs run per second (the cost of one input, start-up aside).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::vector<std::vector<char>> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    // The first round also pays for the harness's start-up: it is not timed.
    auto start = std::chrono::steady_clock::now();
    long timed = 0;
    for (int round = 0; round < rounds; ++round) {
        if (round == 1) start = std::chrono::steady_clock::now();
        for (const std::vector<char>& bytes : inputs) {
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            if (round > 0) ++timed;
        }
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    if (timed > 0) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%.0f inputs per second\n", static_cast<double>(timed) / took.count());
    }
    return inputs.empty() ? 1 : 0;
}
