#include <algorithm>
#include <string>
#include <vector>

#include "client/app/runs.hpp"
#include "client/platform/driver_keep.hpp"
#include "client/shell/options.hpp"
#include "client/shell/secret.hpp"

int main(int argc, char** argv) {
  dm::client::keep_gpu_drivers_mapped();
  dm::client::record_process_args(argc, argv);
  std::vector<std::string> args = dm::client::collect_args();
  const bool headless = std::ranges::find(args, std::string("--screenshot")) != args.end();
  for (std::string& arg : args) dm::client::wipe_text(arg);
  return headless ? dm::client::run_headless() : dm::client::run_windowed();
}
