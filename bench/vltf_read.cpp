// Reading a project file against parsing the same tree as JSON.
//
// A project-like tree of about 20 MB (pages of resource dictionaries holding integers, reals,
// booleans, names, texts of 10 to 2,000 bytes with characters that need escaping in both
// formats, lists and nested dictionaries) is generated from a fixed seed, written once with the
// project file writer and once as compact JSON. Then:
//   VLFReader/readFile     a new reader reads the project file into a tree, which is released;
//   RapidJSON/DOM          the JSON file is read whole into memory by the engine's whole-file
//                          read (the one the reader uses) and parsed into a RapidJSON DOM, which
//                          is released.
// Both include reading the file (from the page cache after the first run) and freeing the tree.
// Throughputs are per each file's own size; the ratio compares the CPU time per read of the
// same tree: our time / RapidJSON's time (lower is better, 1.0 means as fast).

#include "bench/BenchSupport.h"
#include "engine/system/FileUtils.h"
#include "tools/vltf/VltfJson.h"
#include "vorlen/core/VLFReader.h"
#include "vorlen/core/VLFWriter.h"
#include "vorlen/core/VLSArray.h"
#include "vorlen/core/VLSCodeDictionary.h"
#include "vorlen/core/VLSNumber.h"
#include "vorlen/core/VLSString.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <rapidjson/document.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vorlen;

constexpr std::size_t kTargetBytes = 20u * 1000u * 1000u;
constexpr std::uint64_t kSeed = 0x5eed2024;

// splitmix64: a fixed sequence on every platform (the standard distributions are not).
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned bound) { return static_cast<unsigned>(next() % bound); }
    unsigned between(unsigned low, unsigned high) { return low + below(high - low + 1); }

private:
    std::uint64_t m_state;
};

VLSNumber* integer(std::int32_t value) {
    VLSNumberData data{};
    data.intValue = value;
    return new VLSNumber(VLSNumber::kLong, data);
}
VLSNumber* real(double value) {
    VLSNumberData data{};
    data.doubleValue = value;
    return new VLSNumber(VLSNumber::kDouble, data);
}
VLSNumber* boolean(bool value) {
    VLSNumberData data{};
    data.boolValue = value;
    return new VLSNumber(VLSNumber::kBoolean, data);
}

// Takes the new object's reference.
void put(VLSCodeDictionary* dictionary, std::uint32_t key, VLSObject* value) {
    dictionary->setObjectForKey(value, key);
    value->release();
}
void add(VLSArray* array, VLSObject* value) {
    array->addObject(value);
    value->release();
}

class TreeGenerator {
public:
    explicit TreeGenerator(std::uint64_t seed) : m_random(seed) {}

    // Text of length 10 to 2,000 bytes: mostly short names and captions, some long texts.
    std::string text() {
        const unsigned length =
            m_random.below(5) == 0 ? m_random.between(60, 2000) : m_random.between(10, 60);
        static const char kPlain[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJ0123456789 ,.";
        // Characters escaped by the project file ([ ] &) or by JSON (" \ and line ends).
        static const char kSpecial[] = "[]&\"\\\n";
        std::string result;
        result.reserve(length);
        while (result.size() < length) {
            const unsigned pick = m_random.below(100);
            if (pick == 0)
                result += kSpecial[m_random.below(sizeof kSpecial - 1)];
            else if (pick == 1)
                result += "\xc3\xa9"; // two-byte UTF-8
            else
                result += kPlain[m_random.below(sizeof kPlain - 1)];
        }
        return result;
    }

    std::string point() {
        return std::to_string(m_random.below(2048)) + "," + std::to_string(m_random.below(1536));
    }

    // A real with at most six significant digits, so both files hold the same value.
    double realValue() {
        return static_cast<double>(static_cast<int>(m_random.below(2000000)) - 1000000) / 100.0;
    }

    VLSCodeDictionary* resource(unsigned index, int depth) {
        auto* d = new VLSCodeDictionary();
        static const std::int32_t kClasses[] = {1003, 1004, 1014, 2002, 2004, 2010,
                                                2017, 2018, 2020, 3002, 4005, 4007};
        put(d, 1, integer(kClasses[m_random.below(sizeof kClasses / sizeof *kClasses)]));
        put(d, 100, new VLSString(text()));
        put(d, 101, integer(static_cast<std::int32_t>(index)));
        put(d, 201, integer(static_cast<std::int32_t>(m_random.below(index + 1))));
        put(d, 205, new VLSString(point()));
        put(d, 206, new VLSString(point()));
        put(d, 210, real(realValue()));
        put(d, 211, integer(static_cast<std::int32_t>(m_random.below(256))));
        put(d, 212, boolean(m_random.below(2) == 0));
        put(d, 214, real(static_cast<double>(m_random.below(64))));
        if (m_random.below(3) == 0)
            put(d, 501, new VLSString(text()));
        if (m_random.below(4) == 0)
            put(d, 0x80000000u + m_random.below(16),
                integer(static_cast<std::int32_t>(static_cast<std::uint32_t>(m_random.next()))));
        if (m_random.below(4) == 0) {
            auto* list = new VLSArray();
            for (unsigned i = 0, n = m_random.between(1, 8); i < n; ++i)
                add(list, m_random.below(2) ? static_cast<VLSObject*>(new VLSString(text()))
                                            : integer(static_cast<std::int32_t>(i)));
            put(d, 207, list);
        }
        if (depth < 3 && m_random.below(6) == 0)
            put(d, 405, resource(index, depth + 1));
        return d;
    }

    VLSCodeDictionary* page(unsigned number) {
        auto* page = new VLSCodeDictionary();
        put(page, 1, integer(1011));
        put(page, 100, new VLSString("page " + std::to_string(number)));
        put(page, 401, new VLSString("255255255255"));
        auto* resources = new VLSArray();
        const unsigned count = m_random.between(20, 80);
        for (unsigned i = 1; i <= count; ++i)
            add(resources, resource(i, 0));
        put(page, 407, integer(static_cast<std::int32_t>(count + 1)));
        put(page, 406, resources);
        return page;
    }

private:
    Random m_random;
};

std::size_t writtenSize(const VLSObject* object) {
    std::ostringstream stream;
    VLFWriter::writeObject(stream, object);
    return static_cast<std::size_t>(stream.tellp());
}

// The project-like tree, grown page by page to about kTargetBytes of project file.
VLSCodeDictionary* makeTree() {
    TreeGenerator generator(kSeed);
    auto* root = new VLSCodeDictionary();
    put(root, 102, new VLSString("bench"));
    put(root, 109, new VLSString("page 1"));
    auto* pages = new VLSArray();
    auto* names = new VLSArray();
    std::size_t size = 0;
    for (unsigned number = 1; size < kTargetBytes; ++number) {
        VLSCodeDictionary* page = generator.page(number);
        size += writtenSize(page);
        add(pages, page);
        add(names, new VLSString("page " + std::to_string(number)));
    }
    put(root, 122, names);
    put(root, 107, pages);
    return root;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

struct Files {
    std::filesystem::path folder;
    std::string vltfPath;
    std::string jsonPath;
    std::size_t vltfSize = 0;
    std::size_t jsonSize = 0;
};
Files g_files;

void BM_VLFReader_readFile(benchmark::State& state) {
    for (auto _ : state) {
        VLFReader reader;
        reader.readFile(g_files.vltfPath);
        if (!reader.getDictionary()) {
            state.SkipWithError("the project file read as nothing");
            break;
        }
        benchmark::DoNotOptimize(reader.getDictionary());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(g_files.vltfSize));
}
BENCHMARK(BM_VLFReader_readFile)
    ->Name("VLFReader/readFile")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

void BM_RapidJSON_DOM(benchmark::State& state) {
    for (auto _ : state) {
        const engine::FileData text = engine::FileUtils::shared().getFileData(g_files.jsonPath);
        rapidjson::Document document;
        document.Parse(reinterpret_cast<const char*>(text.data()), text.size());
        if (document.HasParseError() || !document.IsObject()) {
            state.SkipWithError("the JSON file did not parse");
            break;
        }
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(g_files.jsonSize));
}
BENCHMARK(BM_RapidJSON_DOM)->Name("RapidJSON/DOM")->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Keeps the CPU time per read of every repetition of each benchmark, in the order they ran.
class RepetitionReporter : public vorlen::bench::RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.run_name.function_name].push_back(run.cpu_accumulated_time /
                                                              static_cast<double>(run.iterations));
        RatioReporter::ReportRuns(runs);
    }
    std::vector<double> times(const std::string& name) const {
        auto it = m_times.find(name);
        return it == m_times.end() ? std::vector<double>() : it->second;
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool prepareFiles() {
    char pattern[] = "/tmp/vorlen-bench-vltf-XXXXXX";
    if (!::mkdtemp(pattern))
        return false;
    g_files.folder = pattern;
    g_files.vltfPath = (g_files.folder / "tree.vltf").string();
    g_files.jsonPath = (g_files.folder / "tree.json").string();

    VLSCodeDictionary* root = makeTree();
    std::string vltf, json, error;
    const bool ok =
        tools::VltfJson::writeVltf(root, 1.0f, vltf) &&
        tools::VltfJson::treeToJson(root, 1.0f, "tree", json, error, tools::VltfJson::kCompact);
    root->release();
    if (!ok) {
        std::fprintf(stderr, "vltf_read: cannot write the tree: %s\n", error.c_str());
        return false;
    }
    g_files.vltfSize = vltf.size();
    g_files.jsonSize = json.size();
    return writeFile(g_files.vltfPath, vltf) && writeFile(g_files.jsonPath, json);
}

} // namespace

int main(int argc, char** argv) {
    // Both are measured in turns (repetitions in random order) so that a change of the
    // machine's load weighs on both alike; options given on the command line come after these
    // and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=8";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions, interleaving});
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    if (!prepareFiles()) {
        std::fprintf(stderr, "vltf_read: cannot prepare the files\n");
        return 1;
    }
    std::printf("tree: project file %.1f MB, JSON %.1f MB (same tree; MB = 10^6 bytes)\n",
                static_cast<double>(g_files.vltfSize) / 1e6,
                static_cast<double>(g_files.jsonSize) / 1e6);
    RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::vector<double> oursAll = reporter.times("VLFReader/readFile");
    const std::vector<double> theirsAll = reporter.times("RapidJSON/DOM");
    if (!oursAll.empty() && !theirsAll.empty()) {
        const double ours = median(oursAll);
        const double theirs = median(theirsAll);
        std::printf("VLFReader::readFile  %8.1f MB/s (%.1f ms per read, median of %zu)\n",
                    static_cast<double>(g_files.vltfSize) / 1e6 / ours, ours * 1e3, oursAll.size());
        std::printf("RapidJSON DOM parse  %8.1f MB/s (%.1f ms per read, median of %zu)\n",
                    static_cast<double>(g_files.jsonSize) / 1e6 / theirs, theirs * 1e3,
                    theirsAll.size());
        // The spread: each of our repetitions against the median of theirs.
        const auto [low, high] = std::minmax_element(oursAll.begin(), oursAll.end());
        std::printf("ratio (VLFReader time / RapidJSON time, same tree, medians): %.3f "
                    "(repetitions %.3f to %.3f)\n",
                    ours / theirs, *low / theirs, *high / theirs);
    }
    std::error_code ignored;
    std::filesystem::remove_all(g_files.folder, ignored);
    benchmark::Shutdown();
    return 0;
}
