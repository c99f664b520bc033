/*
 * Runs once through the panel's controllers, cells, views and models and calls objcClass() on
 * each, so that the runtime knows them before something asks for one by name. The panel is marked
 * as the running deliverable before the first class is touched.
 */
#include "panel/PanelClasses.h"

#include "model/NivoraDeliverable.h"
#include "panel/MMAlertVC.h"
#include "panel/MMArrowCell.h"
#include "panel/MMButtonCell.h"
#include "panel/MMCellModel.h"
#include "panel/MMHistoryUpdateVC.h"
#include "panel/MMSwitchCell.h"
#include "panel/MRootListController.h"
#include "panel/NivoraExtrasViewController.h"
#include "panel/SelectVideoCell.h"
#include "panel/SelectVideoVC.h"
#include "panel/UIBoardDraftVC.h"
#include "panel/WallpaperBundleMainView.h"
#include "panel/contacts/SelectContactCell.h"
#include "panel/contacts/SelectContactVC.h"
#include "panel/editor/BoardManager.h"
#include "panel/editor/UIBoardViewController.h"
#include "panel/properties/UIBoardItemSettingViews.h"
#include "panel/properties/UIBoardSettingCell.h"
#include "panel/properties/UIBoardSettingView.h"
#include "panel/properties/UIColorSelectView.h"

namespace nivora::panel {

void registerPanelClasses()
{
    // Set first, so that code run by the registrations below already sees the panel as the
    // deliverable.
    NivoraSetDeliverable(NivoraDeliverable::panel);
    MMCellModel::objcClass();
    MMSwitchCell::objcClass();
    MMArrowCell::objcClass();
    MMButtonCell::objcClass();
    MMAlertVC::objcClass();
    MMHistoryUpdateVC::objcClass();
    NivoraExtrasViewController::objcClass();
    UIBoardDraftVC::objcClass();
    // The drafts page looks its editor up by name in the runtime and only logs a line when the
    // lookup fails, so a class found that way has to be registered here.
    UIBoardViewController::objcClass();
    BoardManager::objcClass();
    SelectVideoCell::objcClass();
    SelectVideoVC::objcClass();
    WallpaperBundleMainView::objcClass();
    MRootListController::objcClass();
    SelectContactCell::objcClass();
    SelectContactVC::objcClass();
    UIColorSelectView::objcClass();
    UIBoardSettingCell::objcClass();
    UIBoardSettingView::objcClass();
    UILabelSettngView::objcClass();
    UIImageViewSettingView::objcClass();
    UIVideoViewSettingView::objcClass();
}

} // namespace nivora::panel
