; The Windows installer. Built by the package-windows target (packaging/windows/package.cmake),
; which stages the program's folder and lists its files:
;   makensis -DKB_VERSION=1.0.0 -DKB_FILES=<install list> -DKB_UNFILES=<uninstall list>
;            -DKB_DEFINES=<its size> -DKB_ICON=<ico> -DKB_OUTFILE=<exe> installer.nsi
; It installs for every user into Program Files, adds a Start-menu shortcut and an entry in
; Add/Remove Programs. Silent with /S (installer and uninstaller alike).
; A 64-bit installer for the 64-bit program: it runs where the program runs, and Wine needs no
; 32-bit part to test it.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "${KB_DEFINES}"

!define KB_NAME "Kestrelbar"
!define KB_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrelbar"

Name "${KB_NAME}"
OutFile "${KB_OUTFILE}"
InstallDir "$PROGRAMFILES64\${KB_NAME}"
InstallDirRegKey HKLM "${KB_UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
VIProductVersion "${KB_VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${KB_NAME}"
VIAddVersionKey /LANG=0 "ProductVersion" "${KB_VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${KB_VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${KB_NAME} installer"
VIAddVersionKey /LANG=0 "LegalCopyright" "${KB_NAME}"

!define MUI_ICON "${KB_ICON}"
!define MUI_UNICON "${KB_ICON}"
!define MUI_ABORTWARNING
; No "run the program now" box: it would start the bar elevated, as the installing account,
; which may not be the user's own.
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The program speaks Japanese; English for a system in any other language.
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "${KB_NAME}"
    SetShellVarContext all
    !include "${KB_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${KB_NAME}.lnk" "$INSTDIR\kestrelbar.exe" "" \
        "$INSTDIR\kestrelbar.exe" 0
    WriteRegStr HKLM "${KB_UNINSTALL_KEY}" "DisplayName" "${KB_NAME}"
    WriteRegStr HKLM "${KB_UNINSTALL_KEY}" "DisplayVersion" "${KB_VERSION}"
    WriteRegStr HKLM "${KB_UNINSTALL_KEY}" "Publisher" "${KB_NAME}"
    WriteRegStr HKLM "${KB_UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrelbar.exe,0"
    WriteRegStr HKLM "${KB_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${KB_UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${KB_UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${KB_UNINSTALL_KEY}" "EstimatedSize" ${KB_SIZE_KB}
    WriteRegDWORD HKLM "${KB_UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${KB_UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the files the installer put there by name, and a folder only once it is empty, so
; an install folder that the user shared with other files keeps them. The user's settings
; (HKCU\Software\VB and VBA Program Settings\Kestrelbar) stay for a later install.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${KB_NAME}.lnk"
    !include "${KB_UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${KB_UNINSTALL_KEY}"
SectionEnd
