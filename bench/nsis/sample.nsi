; The comparison installer of the start-up benchmark: an NSIS Modern UI 2 installer with the
; usual pages (welcome, licence, components, directory, progress, finish) and a payload.
; makensis -DOUTFILE=... -DLICENSE=...rtf -DPAYLOAD=folder sample.nsi
; Its caption, "NSIS Sample Setup", differs from ours, so the prober cannot confuse the two.
Unicode true
SetCompressor /SOLID lzma
!include "MUI2.nsh"

Name "NSIS Sample"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Hollenby\NSIS Sample"
RequestExecutionLevel admin
ShowInstDetails show

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Section "Program" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${PAYLOAD}\*.*"
SectionEnd

Section "Sample drawings" SectionSamples
  SetOutPath "$INSTDIR\Samples"
  File "${LICENSE}"
SectionEnd
