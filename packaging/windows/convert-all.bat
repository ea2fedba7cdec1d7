@echo off
rem convert-all.bat: turns every picture of a folder (.bmp, .png and .gif) into byte
rem arrays for your compiler, one array text for each picture.
rem
rem   convert-all FOLDER [pascal|basic|c] [screen|area|icon]
rem
rem The array texts go into FOLDER\arrays, NAME.txt for NAME.bmp or NAME.png;
rem the compiler is pascal unless given, the kind is area unless given.
rem korvex-convert.exe is taken from beside this file, else from the PATH.
setlocal
if "%~1"=="" goto usage
set "folder=%~1"
set "dialect=%~2"
if "%dialect%"=="" set "dialect=pascal"
set "kind=%~3"
if "%kind%"=="" set "kind=area"
set "program=%~dp0korvex-convert.exe"
if not exist "%program%" set "program=korvex-convert.exe"
if not exist "%folder%\" (
  echo convert-all: no folder %folder%
  exit /b 1
)
pushd "%folder%"
if not exist "arrays\" mkdir arrays
set "failed=0"
for %%F in (*.bmp *.png *.gif) do (
  "%program%" bitmap --%kind% --dialect %dialect% --output "arrays\%%~nF.txt" "%%F"
  if errorlevel 1 set "failed=1"
)
popd
exit /b %failed%

:usage
echo Usage: convert-all FOLDER [pascal^|basic^|c] [screen^|area^|icon]
exit /b 2
