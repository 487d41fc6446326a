#pragma once
// The component and destination page: one row per optional component and the destination
// folder; in maintenance (change) it shows only the components, and installed ones stay.
#include <memory>
#include <string>
#include <vector>

#include "controls/LabelEx.h"
#include "controls/LabelPath.h"
#include "controls/PathEdit.h"
#include "controls/SoftBitmapButton.h"
#include "framework/Static.h"
#include "framework/UniqueResource.h"
#include "kits/BitmapDialog.h"
#include "kits/ButtonST.h"
#include "kits/ShadeButtonST.h"
#include "pages/DestinationField.h"

class CTolvFeatureDlg : public CBitmapDialog {
public:
    CTolvFeatureDlg();
    ~CTolvFeatureDlg() override;

    int CheckTargetDir();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT controlType) override;

private:
    bool IsComponentCommand(UINT id) const;
    void BuildComponentRows();
    void MakeRoomForRows(int rowsBottom, int rowGap);
    void OnFirstPaint();
    void OnToggleComponent(UINT id);
    bool IsInstalledComponent(int index) const;
    std::wstring RowDescription(int index) const;
    void OnBack();
    void OnInstall();
    void OnShowLicense();
    CShadeButtonST* ComponentButton(UINT id);

    UniqueIcon smallIcon_;
    int firstPaint_ = 1;
    std::wstring pathText_;
    CLabelEx text1032_;
    CLabelEx destinationCaption_;
    CPathEdit pathEdit_;
    CLabelPath pathLabel_;
    CSoftBitmapButton browseButton_;
    CSoftBitmapButton backButton_;
    CSoftBitmapButton installButton_;
    CSoftBitmapButton cancelButton_;
    CLabelEx requirementLink_;
    CButtonST licenceTick_;
    CLabelEx licenceLink_;
    CLabelEx text1042_;
    // Held through unique_ptr so that each button keeps its address when the vector grows; a
    // pointer such as ComponentButton() returns is not invalidated by adding another row.
    std::vector<std::unique_ptr<CShadeButtonST>> componentButtons_;
    std::vector<std::unique_ptr<CStatic>> componentTexts_;
    HFONT pageFont_ = nullptr;  // the dialog's own font, not ours to delete
    // As the last member it is constructed after the path text, edit and label above and destroyed
    // before them; keep it below them.
    CDestinationField destination_;
};
