/*
 * The FreeType modules of the Windows and browser builds of korvex-convert:
 * what TrueType, OpenType, BDF, PCF (gzip-compressed too) and Windows
 * FNT/FON fonts need, drawn in monochrome or grey. This file replaces
 * FreeType's own include/freetype/config/ftmodule.h in the unpacked tree;
 * the order is that of FreeType's list, so that fonts are tried by the
 * drivers in the same order as by Debian's libfreetype.
 */

FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, winfnt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, pcf_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, bdf_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )

/* EOF */
