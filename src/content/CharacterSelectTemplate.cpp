/*
 * Builds the screen where characters are chosen: a row of cards with an add card in it, and a
 * button to finish. Presses go straight to the CharacterSelect component on the root, which
 * receives the row, the add card and a card template through Bind once the tree is complete.
 */
#include "content/CharacterSelectTemplate.h"

#include "content/FileIconTemplate.h"
#include "content/IconArt.h"
#include "content/LibraryKit.h"
#include "content/Theme.h"
#include "content/UiKit.h"
#include "library/CharacterSelect.h"

namespace content {

using engine::Element;
using engine::Vec2;
namespace T = Theme;

engine::Prefab CharacterSelectTemplate() {
  return engine::Prefab::Of<library::CharacterSelect>([] {
    auto root = ui::ScreenRoot("CharacterSelect");
    ui::Backdrop(root.get(), T::BACKDROP);
    auto* screen = root->AddComponent<library::CharacterSelect>();
    ui::BackButton(root.get())->onClick.AddListener([screen] { screen->BackPressed(); });
    ui::Header(root.get(), IconId::Characters, "Characters", 860);

    // Room below the cards for the button that hangs from them, and for its spring.
    Element* row = ui::CardRow(root.get(), "Cards", 0, 0, 0, 240, T::CARD_SELECT_BELOW + 40);
    // The add card is a child of the same row that Bind passes as folderTransform, so code that
    // clears or reorders the row's children has to allow for it.
    auto* add = ui::CreateCard(row, "AddCard", "Add");
    add->onClick.AddListener([screen] { screen->AddCharacter(); });

    const Vec2 size{450, ui::FingerSide(140)};
    auto* finished = ui::LabelButton(root.get(), "FinishedButton", "Finished", T::POSITIVE, size, IconId::Check);
    // Half the width is added to the margin because the pivot is the centre: -40 - 225 = -265 puts
    // the right edge 40 units from the screen's.
    ui::Place(finished->element(), {1, 1}, {-40 - size.x * 0.5f, -110}, size);
    finished->element()->pivot = {0.5f, 0.5f};
    finished->onClick.AddListener([screen] { screen->FinishedPressed(); });

    screen->Bind({.finishedButton = finished,
                  .fileCardTemplate = FileIconTemplate(IconId::Swap),
                  .folderTransform = row,
                  .addButton = add->element()});
    return root;
  });
}

}  // namespace content
