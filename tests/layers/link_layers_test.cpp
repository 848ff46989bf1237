/*
 * Tests the link rules on a made-up tree and then on the real one. The made-up tree is manifest
 * text that breaks no rule; a case appends a few records to it, and the text goes through the same
 * reader and checker as the real manifest. Violations are compared as rendered strings, in order,
 * so the wording of the messages and the order of the findings are under test too. The folders of
 * the made-up tree need not exist on disk.
 */
#include "layers/link_layers.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <utility>

namespace dm::layers {
namespace {

// A tree laid out as the rules want it, with an old folder (client/panels,
// not ranked) and a package outside the tree. Every link here is allowed.
constexpr const char* LINKED_TREE_ROOT = "/linked_tree/src";

// Builds the manifest as text, with the extra records at the end. They may name targets declared
// above or give an existing target more links, since the reader merges records by target name.
std::string linked_tree(const std::string& extra) {
  std::stringstream m;
  const auto target = [&](const char* name, const char* dir) {
    // A folder starting with '/' is written as it stands, which is how fmt lands outside the tree
    // root and so outside the link rules.
    m << "target\t" << name << '\t' << (dir[0] == '/' ? dir : std::string(LINKED_TREE_ROOT) + "/" + dir) << '\n';
  };
  target("dm_base", "base");
  target("dm_game", "game");
  target("dm_protocol", "protocol");
  target("dm_net", "server");
  target("dm_shapes", "shapes");
  target("dm_gpu", "gpu");
  target("dm_client_text", "client/text");
  // Shares its first letters with client/text but is another folder: it has no rank, and the
  // session's permission for client/text does not cover it.
  target("dm_client_text_input", "client/text_input");
  target("dm_client_session", "client/session");
  target("dm_client_session_motion", "client/session/motion");
  target("dm_client_art", "client/art");
  // Has no layer entry of its own, so it takes rank 12 from client/art; its link to dm_client_art
  // is then between equals and allowed.
  target("dm_client_art_items", "client/art/items");
  target("dm_client_widgets", "client/widgets");
  target("dm_client_login", "client/login");
  target("dm_client_gallery", "client/gallery");
  target("dm_client_screen_bank", "client/screen/bank");
  // Counts as part of the bank panel, so its link to dm_client_screen_bank stays within one panel.
  target("dm_client_screen_bank_tabs", "client/screen/bank/tabs");
  target("dm_client_screen_market", "client/screen/market");
  target("dm_client_screen_world", "client/screen/world");
  // Not a panel, though it lies under client/screen: it may link bank, market and world together,
  // and its rank of 16 puts it above their 15.
  target("dm_client_screen_frame", "client/screen/frame");
  target("dm_client_shell", "client/shell");
  target("dm_client_panels", "client/panels");
  target("fmt", "/packages/fmt");
  // A public link: what b passes on is reached through a.
  const std::pair<const char*, const char*> public_links[] = {
      {"dm_game", "dm_base"},
      {"dm_protocol", "dm_game"},
      {"dm_client_session", "dm_protocol"},
      {"dm_client_session", "dm_client_text"},
      {"dm_client_session", "fmt"},
      {"dm_client_session_motion", "dm_client_session"},
      {"dm_client_art", "dm_shapes"},
      {"dm_client_art", "dm_game"},
      {"dm_client_art_items", "dm_client_art"},
      {"dm_client_widgets", "dm_client_art"},
      {"dm_client_gallery", "dm_client_widgets"},
      {"dm_client_login", "dm_client_widgets"},
      {"dm_client_login", "dm_client_gallery"},
      {"dm_client_screen_bank", "dm_client_widgets"},
      {"dm_client_screen_bank", "dm_client_session"},
      {"dm_client_screen_bank", "dm_client_art"},
      {"dm_client_screen_bank_tabs", "dm_client_screen_bank"},
      {"dm_client_screen_market", "dm_client_widgets"},
      {"dm_client_screen_market", "fmt"},
      {"dm_client_screen_world", "dm_client_session"},
      {"dm_client_screen_frame", "dm_client_screen_bank"},
      {"dm_client_screen_frame", "dm_client_screen_market"},
      {"dm_client_screen_frame", "dm_client_screen_world"},
      {"dm_client_shell", "dm_client_screen_frame"},
      {"dm_client_shell", "dm_client_login"},
  };
  // The link record lets a use b; the usage record lets those linking a reach b as well. Without
  // the second, the cases that reach something through another target would find nothing.
  for (const auto& [a, b] : public_links) m << "link\t" << a << '\t' << b << "\nusage\t" << a << '\t' << b << '\n';
  // No usage record here, so a library linking dm_client_panels does not reach the shell.
  // Otherwise the case where the bank goes through this folder would also reach the shell, the
  // frame and the world panel, and report more than the market.
  m << "link\tdm_client_panels\tdm_client_shell\n";  // an old folder, not ranked, linking high
  m << extra;
  return m.str();
}

// The texts come in the checker's order: by target name, and for one target first what it reaches,
// by name, then its own links to a higher rank. Expected lists must follow that order.
std::vector<std::string> texts_of(const std::string& extra) {
  std::stringstream m(linked_tree(extra));
  std::vector<std::string> out;
  for (const LinkViolation& v : check_links(read_manifest(m), LINKED_TREE_ROOT)) out.push_back(text(v));
  return out;
}

// The ground for the cases below: as the plain tree gives no text, whatever a case reports comes
// from the lines it adds.
TEST(LinkRules, AllowPanelsOnTheirLayersAndTheModelBelow) { EXPECT_EQ(texts_of(""), std::vector<std::string>{}); }

struct ForbiddenLink {
  const char* what;
  const char* lines;  // added to the tree
  std::vector<std::string> texts;
};

// These three repeat the checker's rule wordings exactly, so a change of wording there has to be
// made here as well.
const std::string PANELS_APART = "a panel's library links another panel's";
const std::string MODEL_BELOW = "a library under client/session links one above it";
const std::string LAYERS_IN_ORDER = "a library links one in a folder above its own";

// A case can expect several texts, because one added link may break two rules or be passed on to
// other targets. When the session links dm_net without a usage record, only the session is named;
// when it links dm_client_panels with one, dm_client_session_motion is named too. Neither breaks
// the layer order: server ranks 3, below the session's 11, and client/panels has no rank.
TEST(LinkRules, RefuseEachForbiddenLinkByName) {
  // Take the market linking the frame. The frame passes on bank, market and world, so the market
  // reaches two foreign panels and gets two texts, bank before world. The frame is no panel and
  // adds none of its own, but its rank of 16 is above the market's 15, which gives the third text.
  // For the motion folder linking the widgets, the walk finds widgets, art, shapes, game and base;
  // the last two are permitted to the session, so three reach texts remain, followed by the link
  // from rank 11 to 13.
  const ForbiddenLink cases[] = {
      {"a panel links another",
       "link\tdm_client_screen_bank\tdm_client_screen_market\n",
       {"dm_client_screen_bank (client/screen/bank) reaches dm_client_screen_market (client/screen/market): " +
        PANELS_APART}},
      {"a panel reaches another through an old folder",
       "link\tdm_client_screen_bank\tdm_client_panels\n"
       "link\tdm_client_panels\tdm_client_screen_market\nusage\tdm_client_panels\tdm_client_screen_market\n",
       {"dm_client_screen_bank (client/screen/bank) reaches dm_client_screen_market (client/screen/market): " +
        PANELS_APART}},
      {"a folder below a panel's is that panel's",
       "link\tdm_client_screen_bank_tabs\tdm_client_screen_market\n",
       {"dm_client_screen_bank_tabs (client/screen/bank/tabs) reaches dm_client_screen_market (client/screen/market): " +
        PANELS_APART}},
      {"a panel links the world's overlays",
       "link\tdm_client_screen_market\tdm_client_screen_world\n",
       {"dm_client_screen_market (client/screen/market) reaches dm_client_screen_world (client/screen/world): " +
        PANELS_APART}},
      {"the world's overlays link a panel",
       "link\tdm_client_screen_world\tdm_client_screen_bank\n",
       {"dm_client_screen_world (client/screen/world) reaches dm_client_screen_bank (client/screen/bank): " +
        PANELS_APART}},
      {"the model links the drawing vocabulary",
       "link\tdm_client_session\tdm_shapes\n",
       {"dm_client_session (client/session) reaches dm_shapes (shapes): " + MODEL_BELOW}},
      {"the model links the network",
       "link\tdm_client_session\tdm_net\n",
       {"dm_client_session (client/session) reaches dm_net (server): " + MODEL_BELOW}},
      {"the model links a folder whose name only starts as its own text folder's",
       "link\tdm_client_session\tdm_client_text_input\n",
       {"dm_client_session (client/session) reaches dm_client_text_input (client/text_input): " + MODEL_BELOW}},
      {"the model passes an old folder on to what lies below it",
       "link\tdm_client_session\tdm_client_panels\nusage\tdm_client_session\tdm_client_panels\n",
       {"dm_client_session (client/session) reaches dm_client_panels (client/panels): " + MODEL_BELOW,
        "dm_client_session_motion (client/session/motion) reaches dm_client_panels (client/panels): " + MODEL_BELOW}},
      {"a folder below the model links the widgets, reaching what they pass on",
       "link\tdm_client_session_motion\tdm_client_widgets\n",
       {"dm_client_session_motion (client/session/motion) reaches dm_client_art (client/art): " + MODEL_BELOW,
        "dm_client_session_motion (client/session/motion) reaches dm_client_widgets (client/widgets): " + MODEL_BELOW,
        "dm_client_session_motion (client/session/motion) reaches dm_shapes (shapes): " + MODEL_BELOW,
        "dm_client_session_motion (client/session/motion) links dm_client_widgets (client/widgets): " +
            LAYERS_IN_ORDER}},
      {"the game model links the codecs",
       "link\tdm_game\tdm_protocol\n",
       {"dm_game (game) links dm_protocol (protocol): " + LAYERS_IN_ORDER}},
      {"the drawing vocabulary links a device",
       "link\tdm_shapes\tdm_gpu\n",
       {"dm_shapes (shapes) links dm_gpu (gpu): " + LAYERS_IN_ORDER}},
      {"the art links the widgets",
       "link\tdm_client_art\tdm_client_widgets\n",
       {"dm_client_art (client/art) links dm_client_widgets (client/widgets): " + LAYERS_IN_ORDER}},
      {"an art family takes its kit's rank",
       "link\tdm_client_art_items\tdm_client_widgets\n",
       {"dm_client_art_items (client/art/items) links dm_client_widgets (client/widgets): " + LAYERS_IN_ORDER}},
      {"the widgets link the login",
       "link\tdm_client_widgets\tdm_client_login\n",
       {"dm_client_widgets (client/widgets) links dm_client_login (client/login): " + LAYERS_IN_ORDER}},
      {"a panel links the frame, and reaches the other panels through it",
       "link\tdm_client_screen_market\tdm_client_screen_frame\n",
       {"dm_client_screen_market (client/screen/market) reaches dm_client_screen_bank (client/screen/bank): " +
            PANELS_APART,
        "dm_client_screen_market (client/screen/market) reaches dm_client_screen_world (client/screen/world): " +
            PANELS_APART,
        "dm_client_screen_market (client/screen/market) links dm_client_screen_frame (client/screen/frame): " +
            LAYERS_IN_ORDER}},
      {"the screen's frame links the shell",
       "link\tdm_client_screen_frame\tdm_client_shell\n",
       {"dm_client_screen_frame (client/screen/frame) links dm_client_shell (client/shell): " + LAYERS_IN_ORDER}},
  };
  // Whole lists are compared, so an unexpected extra violation fails a case just as a missing one
  // does.
  for (const ForbiddenLink& c : cases) EXPECT_EQ(texts_of(c.lines), c.texts) << c.what;
}

// Rules the tree does not keep yet while code moves into its folders: their
// violations are listed, not failed. Every rule holds now.
const std::set<LinkRule> AWAITING_THE_MOVE = {};

// The tree itself, with the targets this build's CMake configured.
TEST(LinkLayers, SourceTreeKeepsTheLinkRules) {
  std::ifstream in(DM_LAYERS_MANIFEST);
  // Stops here because a stream that failed to open would read as a manifest without targets.
  ASSERT_TRUE(in) << "no manifest at " << DM_LAYERS_MANIFEST;
  const Manifest manifest = read_manifest(in);
  // An empty manifest yields no violations, so the loop below would pass without having checked
  // anything; a target known to belong to the tree rules that out.
  ASSERT_TRUE(manifest.contains("dm_client_session"));
  // A failure added here does not end the test, so one run lists all the violations. With the set
  // of awaited rules empty, none is merely printed.
  for (const LinkViolation& v : check_links(manifest, DM_SOURCE_TREE))
    if (AWAITING_THE_MOVE.contains(v.rule)) std::cout << "awaiting the move: " << text(v) << '\n';
    else ADD_FAILURE() << text(v);
}

}  // namespace
}  // namespace dm::layers
