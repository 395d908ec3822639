-- Parâmetros do abate e da desossa por empresa.

-- Uma linha por empresa; a estação só lê HABILITADO_UE junto com os
-- parâmetros da produção (empresa sem linha aqui = não habilitada).
CREATE TABLE kapro_pec.parametros (
    codigo_empresa  numeric(6) PRIMARY KEY
                    REFERENCES kapro_fis.empresa (codigo_empresa),
    habilitado_ue   numeric(1) DEFAULT 0     -- 1 = empresa habilitada UE
);
