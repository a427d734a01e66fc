/*
 * Builds the library screen as a prefab: a header, a scrolled row of cards and a blocker, all
 * driven by one AssetBrowser component on the root. Taps and the row's culling events go to that
 * component through captured pointers. Bind then hands it the parts it works on, once they all
 * exist.
 */
#include "content/AssetBrowserTemplate.h"

#include "content/FileIconTemplate.h"
#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "library/AssetBrowser.h"
#include "library/RowCulling.h"

namespace content {

using engine::Element;
namespace T = Theme;

engine::Prefab AssetBrowserTemplate() {
  return engine::Prefab::Of<library::AssetBrowser>([] {
    auto root = ui::ScreenRoot("AssetBrowser");
    ui::Backdrop(root.get(), T::BACKDROP);
    // Added before the buttons, since their handlers copy this pointer.
    auto* screen = root->AddComponent<library::AssetBrowser>();
    ui::BackButton(root.get())->onClick.AddListener([screen] { screen->OnBackPressed(); });
    ui::TrashButton(root.get())->onClick.AddListener([screen] { screen->OpenTrash(); });
    engine::Text* header = ui::Header(root.get(), IconId::Characters, "", 1100);
    Element* banner = header->element()->parent();
    // The header's own icon serves as the first of three; the other two are laid on the same spot,
    // so showing more than one would overlap them.
    Element* characterIcon = banner->Find("HeaderIcon");
    characterIcon->name = "CharactersIcon";
    auto* backgroundIcon = ui::Icon(banner, "BackgroundsIcon", IconId::Backgrounds, T::HEADER_ICON);
    backgroundIcon->element()->anchoredPosition = characterIcon->anchoredPosition;
    auto* soundIcon = ui::Icon(banner, "SoundsIcon", IconId::Sound, T::HEADER_ICON);
    soundIcon->element()->anchoredPosition = characterIcon->anchoredPosition;

    Element* row = ui::CardRow(root.get(), "Cards", 0, 60, 0, 240, T::CARD_SELECT_BELOW);
    ui::CreateCard(row, "NewCard", "New")->onClick.AddListener([screen] { screen->CreateNew(); });
    // Scrolling and culling sit on the row's parent, not on the row that holds the cards.
    row->parent()->GetComponent<library::RowCulling>()->onFaceShown.AddListener(
        [screen](Element* card, bool shown) { screen->CardInSight(card, shown); });

    // Created last, so it is drawn over the header, buttons and cards.
    Element* blocker = root->CreateChild("Blocker");
    blocker->Stretch();
    blocker->AddComponent<engine::Image>()->color = T::BLOCKER;

    screen->Bind({.headerText = header,
                  .folderTransform = row,
                  .fileTemplate = FileIconTemplate(),
                  .scrollRect = row->parent()->GetComponent<engine::ScrollView>(),
                  .blocker = blocker,
                  .headerIcons = {characterIcon, backgroundIcon->element(), soundIcon->element()}});
    return root;
  });
}

}  // namespace content
