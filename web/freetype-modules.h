/* The FreeType modules of the browser build, in place of FreeType's own list
 * (FT_CONFIG_MODULES_H, scripts/build-web-deps.sh): the app draws only its own TrueType font,
 * hinted by the font's instructions or, in light hinting, the auto-fitter, and anti-aliased.
 * The drivers of other font formats and the other renderers are left out, and with them a
 * tenth of the program. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
