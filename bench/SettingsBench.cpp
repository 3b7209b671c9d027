// Costs of the settings store: a saved write (one WAL commit), a read from memory, an open.
//   build/release/bench/ringleap_bench --benchmark_filter=Settings
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Settings.h"

namespace {

// A store file of its own, removed with its WAL afterwards.
struct TempStore {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("ringleap-bench-settings-" + std::to_string(::getpid()) + ".db"))
                           .string();
    TempStore() { Remove(); }
    ~TempStore() { Remove(); }
    void Remove() const {
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
    }
};

// As many keys as a well-played game stores: the register plus per-skin keys for 40 skins.
void Fill(engine::SettingsStore& store) {
    for (int i = 0; i < 200; ++i)
        store.SetInt("Unlocked" + std::to_string(i), i);
}

void BM_SettingsSetIntSaved(benchmark::State& state) {
    TempStore file;
    engine::SettingsStore store = engine::SettingsStore::Open(file.path);
    Fill(store);
    int value = 0;
    for (auto _ : state)
        store.SetInt("Count", ++value);
}
BENCHMARK(BM_SettingsSetIntSaved)->Unit(benchmark::kMicrosecond);

void BM_SettingsSetStringSaved(benchmark::State& state) {
    TempStore file;
    engine::SettingsStore store = engine::SettingsStore::Open(file.path);
    Fill(store);
    const std::string texts[] = {"1234.5", "1250"};
    int i = 0;
    for (auto _ : state)
        store.SetString("Balance", texts[++i % 2]);
}
BENCHMARK(BM_SettingsSetStringSaved)->Unit(benchmark::kMicrosecond);

void BM_SettingsGetInt(benchmark::State& state) {
    engine::SettingsStore store;
    Fill(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetInt("Unlocked123", -1));
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsOpen200Keys(benchmark::State& state) {
    TempStore file;
    {
        engine::SettingsStore store = engine::SettingsStore::Open(file.path);
        Fill(store);
    }
    for (auto _ : state) {
        engine::SettingsStore store = engine::SettingsStore::Open(file.path);
        benchmark::DoNotOptimize(store.HasKey("UnlockedBall0"));
    }
}
BENCHMARK(BM_SettingsOpen200Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
